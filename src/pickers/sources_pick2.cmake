# The date-time, picture and printer pickers and the module operations that open them.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
# The module target lives in another folder: the imported target must be seen there too.
set_target_properties(Qt6::PrintSupport PROPERTIES IMPORTED_GLOBAL TRUE)
target_sources(basiccfg PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/form_seldatetime.h ${CMAKE_CURRENT_LIST_DIR}/form_seldatetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/goodspicstore.h ${CMAKE_CURRENT_LIST_DIR}/goodspicstore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmcustomaddpic.h ${CMAKE_CURRENT_LIST_DIR}/frmcustomaddpic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printerchoice.h ${CMAKE_CURRENT_LIST_DIR}/printerchoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_selprinter.h ${CMAKE_CURRENT_LIST_DIR}/form_selprinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pickeroperations_pick2.cpp
)
# The printer picker lists the system's printers (CUPS on Linux) through Qt's print support.
target_link_libraries(basiccfg PRIVATE Qt6::PrintSupport)
