# Column layouts: reading and writing the layout tables (shared by every list and designer).
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gridlayout.h ${CMAKE_CURRENT_LIST_DIR}/gridlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layoutcolumn.h ${CMAKE_CURRENT_LIST_DIR}/layoutcolumn.cpp
)
