# TCommonListView: the list object of the forms, its column kinds, packed row store and table model.
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commonlistview.h ${CMAKE_CURRENT_LIST_DIR}/commonlistview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewcolumns.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewcolumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewmodel.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewrowstore.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewrowstore.cpp
)
