# Run by cpack after it made CPACK_PACKAGE_FILES, while they still lie in its
# staging folder. Writes their SHA-256 sums into SHA256SUMS in the package
# folder, keeping the lines of other packages still there, so that
# `sha256sum -c SHA256SUMS` checks every package in the folder.
set(folder "${CPACK_PACKAGE_DIRECTORY}")
set(sums_file "${folder}/SHA256SUMS")

set(made_names)
set(lines)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    file(SHA256 "${package}" sum)
    list(APPEND made_names "${name}")
    list(APPEND lines "${sum}  ${name}")
endforeach()

if(EXISTS "${sums_file}")
    file(STRINGS "${sums_file}" old_lines)
    foreach(line IN LISTS old_lines)
        string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
        if(NOT name IN_LIST made_names AND EXISTS "${folder}/${name}")
            list(APPEND lines "${line}")
        endif()
    endforeach()
endif()

list(SORT lines)
list(JOIN lines "\n" text)
file(WRITE "${sums_file}" "${text}\n")
