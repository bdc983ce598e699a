# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack's debug symbols
# package lists its files in md5sums by their paths in the build tree, and has neither
# copyright nor changelog: it is made again from its own files with dpkg-deb, its md5sums
# by the installed paths, its documentation folder a link to the one of the package it
# depends on at the exact version, as Debian's own debug symbols packages have it.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not open ${package}")
    endif()

    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
    list(FILTER files EXCLUDE REGEX "^DEBIAN/")
    list(SORT files)
    set(sums "")
    foreach(name IN LISTS files)
        file(MD5 "${tree}/${name}" sum)
        string(APPEND sums "${sum}  ${name}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")

    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym"
         SYMBOLIC)

    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${package}"
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not make ${package} again")
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()
