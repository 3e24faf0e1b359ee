# The install step into a staging folder: the programs run from bin/ with their plug-ins, the
# desktop entry validates and names the model type, and the MIME database built from the
# installed package maps "*.qvx" to application/x-tovrix-model.
# -DBUILD=<build folder> -DSTAGE=<empty folder to install into>
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
set(root ${STAGE}/usr)
foreach(file bin/tovrix bin/tovrix-console lib/tovrix/vistal.tpq share/applications/tovrix.desktop
             share/mime/packages/tovrix-model.xml share/icons/hicolor/scalable/apps/tovrix.svg)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The console through its link in bin/ finds the plug-ins beside its real file.
file(WRITE ${STAGE}/probe.js "print('installed ' + typeof kelmor.ImportGrid + ' ' + typeof view.BeginRec);\n")
execute_process(COMMAND ${root}/bin/tovrix-console ${STAGE}/probe.js WORKING_DIRECTORY ${STAGE}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "installed function function")
  message(FATAL_ERROR "installed console: ${rc}\n${out}\n${err}")
endif()
# The desktop entry.
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate (Debian package desktop-file-utils) must be installed")
endif()
execute_process(COMMAND ${VALIDATE} ${root}/share/applications/tovrix.desktop RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop entry refused:\n${out}${err}")
endif()
file(READ ${root}/share/applications/tovrix.desktop entry)
if(NOT entry MATCHES "\nExec=tovrix %f\n" OR NOT entry MATCHES "\nMimeType=application/x-tovrix-model;\n")
  message(FATAL_ERROR "desktop entry without the program or the model type:\n${entry}")
endif()
# The MIME database of the staged tree.
find_program(UPDATE_MIME update-mime-database)
if(NOT UPDATE_MIME)
  message(FATAL_ERROR "update-mime-database (Debian package shared-mime-info) must be installed")
endif()
execute_process(COMMAND ${UPDATE_MIME} ${root}/share/mime RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "update-mime-database: ${err}")
endif()
file(READ ${root}/share/mime/globs2 globs)
if(NOT globs MATCHES "[0-9]+:application/x-tovrix-model:\\*\\.qvx")
  message(FATAL_ERROR "no *.qvx glob:\n${globs}")
endif()
if(NOT EXISTS ${root}/share/mime/application/x-tovrix-model.xml)
  message(FATAL_ERROR "the model type was not built into the database")
endif()
message(STATUS "install ok")
