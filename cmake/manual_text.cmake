# Writes the manual pages PAGES (a list) as plain text into OUTPUT, one after
# the other, for a system that has no man: MANDOC renders each, and the
# overstrikes it marks bold and underlined letters with are dropped.
string(ASCII 8 backspace)
set(manual "")
foreach(page IN LISTS PAGES)
    execute_process(COMMAND ${MANDOC} -T ascii -O width=78 ${page}
        OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "mandoc failed on ${page}: ${status}")
    endif()
    string(REGEX REPLACE ".${backspace}" "" text "${text}")
    string(APPEND manual "${text}\n")
endforeach()
file(WRITE ${OUTPUT} "${manual}")
