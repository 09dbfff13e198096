# Plain list views' right-click menu with persisted widths, and the paged list frame with its log preset.
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewpopupmenu.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewpopupmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewpopupmenucollect.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewpopupmenucollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagerowcountdialog.h ${CMAKE_CURRENT_LIST_DIR}/pagerowcountdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framelistview.h ${CMAKE_CURRENT_LIST_DIR}/framelistview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framelistviewlog.h ${CMAKE_CURRENT_LIST_DIR}/framelistviewlog.cpp
)
