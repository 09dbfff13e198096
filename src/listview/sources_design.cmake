# Column design: the three column designers, their model and search bar, and the column sums bar.
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/griddesignmodel.h ${CMAKE_CURRENT_LIST_DIR}/griddesignmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/griddesignformbase.h ${CMAKE_CURRENT_LIST_DIR}/griddesignformbase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_griddesign.h ${CMAKE_CURRENT_LIST_DIR}/form_griddesign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_griddesign2.h ${CMAKE_CURRENT_LIST_DIR}/form_griddesign2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_stringgriddesign.h ${CMAKE_CURRENT_LIST_DIR}/form_stringgriddesign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_griddesignsearch.h ${CMAKE_CURRENT_LIST_DIR}/frm_griddesignsearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gridsumfield.h ${CMAKE_CURRENT_LIST_DIR}/gridsumfield.cpp
  ${CMAKE_CURRENT_LIST_DIR}/griddesignoperations.cpp
)
