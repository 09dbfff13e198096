# List export (shown rows and all pages, .xlsx and CSV, sensitive-export log) and the goods-picture cache.
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/listviewexport.h ${CMAKE_CURRENT_LIST_DIR}/listviewexport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listviewexport_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonlistviewgoodspic.h ${CMAKE_CURRENT_LIST_DIR}/commonlistviewgoodspic.cpp
)
