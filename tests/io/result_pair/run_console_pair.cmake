# Runs a script in tovrix-console in a fresh folder, then reopens the result file pair that the
# console wrote there (temprslt.uvr / temprslt.uvi) with the checker.
# -DCONSOLE= -DCHECKER= -DSCRIPT= -DFOLDER= -DELEMS= -DSTEPS= -DDISP=
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${CONSOLE} ${SCRIPT} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tovrix-console exited with ${rc}")
endif()
# The script prints a node's displacement as the kernel holds it after the run.
set(printed "")
if(out MATCHES "top settlement ([-+0-9.eE]+)")
  set(printed ${CMAKE_MATCH_1})
endif()
foreach(f temprslt.uvr temprslt.uvi)
  if(NOT EXISTS ${FOLDER}/${f})
    message(FATAL_ERROR "the console wrote no ${f} in ${FOLDER}")
  endif()
endforeach()
execute_process(COMMAND ${CHECKER} ${FOLDER}/temprslt.uvr ${ELEMS} ${STEPS} ${DISP} ${printed} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the result pair check failed")
endif()
