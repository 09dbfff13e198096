# The date-time, picture and printer pickers.
list(APPEND PICKER_TESTS ${CMAKE_CURRENT_LIST_DIR}/pickers_pick2_test.cpp)
