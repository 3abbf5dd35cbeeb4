# Read by cpack before each package it makes. The source tarball holds
# exactly what git tracks, as the checkout has it: those files are copied to
# a folder of their own, and that folder is packed. Outside a git checkout
# (an unpacked source tarball) the source folder is packed as it is, less
# what CPACK_SOURCE_IGNORE_FILES leaves out.
if(CPACK_INSTALLED_DIRECTORIES)
    set(tracked_files)
    set(status "no git")
    if(CPACK_PLAYLIST2HTML_GIT)
        execute_process(
            COMMAND "${CPACK_PLAYLIST2HTML_GIT}" -c core.quotePath=false ls-files
            WORKING_DIRECTORY "${CPACK_PLAYLIST2HTML_SOURCE_DIR}"
            OUTPUT_VARIABLE tracked_files RESULT_VARIABLE status ERROR_QUIET)
    endif()
    if(status EQUAL 0)
        set(tree "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/tracked-sources")
        file(REMOVE_RECURSE "${tree}")
        string(REPLACE "\n" ";" tracked_files "${tracked_files}")
        foreach(name IN LISTS tracked_files)
            # A file deleted in the checkout but not yet in git is not packed.
            if(name AND EXISTS "${CPACK_PLAYLIST2HTML_SOURCE_DIR}/${name}")
                get_filename_component(folder "${tree}/${name}" DIRECTORY)
                file(COPY "${CPACK_PLAYLIST2HTML_SOURCE_DIR}/${name}" DESTINATION "${folder}")
            endif()
        endforeach()
        set(CPACK_INSTALLED_DIRECTORIES "${tree};/")
        set(CPACK_IGNORE_FILES "")
    else()
        message(STATUS "source package: not a git checkout; packing ${CPACK_PLAYLIST2HTML_SOURCE_DIR} less build/")
    endif()
endif()
