# cmake -DKNOTS=... -DMESHGEN=... -DGRID=... -DREADME=... -DLICENSES="FROM=TO|..." -DOBJCOPY=...
#       -DSTAGE=... -DZIP=... -DSYMBOLS=... -P Pack.cmake
# Packs the Windows programs: stripped copies in the zip, each pointing (a debug link) at its
# symbols, which go into a zip of their own beside it, for reading crash reports.
set(folder "${STAGE}/trefoilknots")
set(debug "${STAGE}/symbols")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${folder}/licenses" "${debug}")
foreach(program IN ITEMS "${KNOTS}" "${MESHGEN}")
    get_filename_component(name "${program}" NAME)
    execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${program}" "${debug}/${name}.debug"
                    COMMAND_ERROR_IS_FATAL ANY)
    # The link names the file and its checksum; a debugger finds it beside the program or
    # where it is told to look.
    execute_process(COMMAND "${OBJCOPY}" --strip-all "--add-gnu-debuglink=${name}.debug"
                            "${program}" "${folder}/${name}"
                    WORKING_DIRECTORY "${debug}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY "${GRID}" DESTINATION "${folder}")
file(COPY_FILE "${README}" "${folder}/README.txt")
string(REPLACE "|" ";" LICENSES "${LICENSES}")
foreach(pair IN LISTS LICENSES)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    file(COPY_FILE "${source}" "${folder}/${target}")
endforeach()
file(REMOVE "${ZIP}" "${SYMBOLS}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip trefoilknots
                WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${SYMBOLS}" --format=zip
                        knots.exe.debug meshgen.exe.debug
                WORKING_DIRECTORY "${debug}" COMMAND_ERROR_IS_FATAL ANY)
