# The reference check names what its tables lack or get wrong: copies the description tables to
# WORK without the lines of dyna.Solve, of the spring value ContactState, of the particle value
# Rad and of the bar type "blot", with a monitor quantity that does not exist and an example that
# calls what is not published and names a law that does not exist, runs the check and expects it
# to fail naming each.
file(REMOVE_RECURSE ${WORK})
file(COPY ${DESCRIPTIONS}/ DESTINATION ${WORK})
foreach(pair "dyna.txt|\nSolve [^\n]*" "values.txt|\nspring:ContactState [^\n]*" "values.txt|\nparticle:Rad [^\n]*"
             "codes.txt|\nbar-type:blot [^\n]*")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 table)
  list(GET pair 1 drop)
  file(READ ${WORK}/${table} text)
  string(REGEX REPLACE "${drop}" "" text "${text}")
  file(WRITE ${WORK}/${table} "${text}")
endforeach()
file(APPEND ${WORK}/monitors.txt "no_such_quantity  m | Nothing.\n")
file(WRITE ${WORK}/examples/uses.js "dyna.Set('No_Such_Key 1'); kelmor.NoSuchMethod(1); kelmor.SetModel('NoSuchLaw');\n")
execute_process(COMMAND ${PYTHON} ${GENERATOR} --bin ${BIN} --descriptions ${WORK} --check ${PAGE}
                        --examples ${WORK}/examples
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed with descriptions missing")
endif()
foreach(expected "no description for dyna\\.Solve " "no description for the spring value ContactState "
                 "no description for the particle value Rad " "no description for the bar-type blot "
                 "describes no_such_quantity, which no monitor takes"
                 "uses.js uses No_Such_Key, which the page does not list"
                 "uses.js uses kelmor\\.NoSuchMethod, which the page does not list"
                 "uses.js uses NoSuchLaw, which the page does not list")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "the check did not say '${expected}':\n${err}")
  endif()
endforeach()
