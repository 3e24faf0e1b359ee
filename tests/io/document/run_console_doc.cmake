# tovrix-console --doc end to end, in a fresh folder:
# 1. a run creates the document and its result pair; the checker reopens both;
# 2. runs without scripts open and save it again: opening imports the result pair and shows its
#    first step, so the first of them stores that step; after it the bytes stay the same;
# 3. a save that fails (a file-size limit) is reported, ends with status 2 and keeps the file;
# 4. a damaged document is refused with status 2 and left as it was, in Chinese under --lang zh;
# 5. a result pair cut short beside the document is named as unreadable, and the document opens;
# 6. a document saved after the command that made a bolt holds its model view.
# -DCONSOLE= -DCHECKER= -DDATA= -DFOLDER=
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
set(doc ${FOLDER}/model.qvx)

function(run_console rc_var out_var)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err INPUT_FILE /dev/null TIMEOUT 100)
  message("--- ${ARGN}\n${out}${err}--- status ${rc}")
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_console(rc out ${CONSOLE} --doc model.qvx ${DATA}/build_model.js)
if(NOT rc EQUAL 0 OR NOT out MATCHES "model built")
  message(FATAL_ERROR "the first run failed")
endif()
foreach(f model.qvx model.uvr model.uvi)
  if(NOT EXISTS ${FOLDER}/${f})
    message(FATAL_ERROR "the console left no ${f}")
  endif()
endforeach()
run_console(rc out ${CHECKER} ${doc} 8 27 2 2 2 2)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the document does not hold the model")
endif()

run_console(rc out ${CONSOLE} --doc model.qvx)
file(SHA256 ${doc} first)
run_console(rc out ${CONSOLE} --doc model.qvx)
file(SHA256 ${doc} second)
if(NOT rc EQUAL 0 OR NOT first STREQUAL second)
  message(FATAL_ERROR "opening and saving again changed the document (status ${rc})")
endif()
if(out MATCHES "does not match")
  message(FATAL_ERROR "the result pair beside the document was not taken as the model's")
endif()

run_console(rc out sh -c "ulimit -f 1 && exec '${CONSOLE}' --doc model.qvx '${DATA}/regrid.js'")
file(SHA256 ${doc} third)
if(NOT rc EQUAL 2 OR NOT out MATCHES "Error! The model document [^\n]*model\\.qvx could not be saved: File too large\\.")
  message(FATAL_ERROR "a failed save was not reported with status 2")
endif()
file(GLOB leftovers ${FOLDER}/model.qvx.*)
if(NOT first STREQUAL third OR leftovers)
  message(FATAL_ERROR "a failed save lost the earlier document or left ${leftovers}")
endif()

execute_process(COMMAND head -c 500 ${doc} OUTPUT_FILE ${FOLDER}/damaged.qvx)
file(SHA256 ${FOLDER}/damaged.qvx cut)
run_console(rc out ${CONSOLE} --doc damaged.qvx ${DATA}/regrid.js)
file(SHA256 ${FOLDER}/damaged.qvx after)
if(NOT rc EQUAL 2 OR NOT out MATCHES "damaged\\.qvx is damaged: it ends before the check saved with its contents\\." OR out MATCHES "regridded")
  message(FATAL_ERROR "a damaged document was not refused before the scripts ran")
endif()
if(NOT cut STREQUAL after)
  message(FATAL_ERROR "a refused document was overwritten")
endif()
# In Chinese the refusal names the document in Chinese.
run_console(rc out ${CONSOLE} --lang zh --doc damaged.qvx)
if(NOT rc EQUAL 2 OR NOT out MATCHES "错误！模型文档 [^\n]*damaged\\.qvx 已损坏：它在随内容保存的校验之前就结束了。")
  message(FATAL_ERROR "the refusal of a damaged document is not Chinese under --lang zh")
endif()

# 5. A result pair cut short beside the document.
execute_process(COMMAND head -c 100 ${FOLDER}/model.uvr OUTPUT_FILE ${FOLDER}/cut.uvr)
file(RENAME ${FOLDER}/cut.uvr ${FOLDER}/model.uvr)
run_console(rc out ${CONSOLE} --doc model.qvx)
if(NOT rc EQUAL 0 OR NOT out MATCHES "The result files [^\n]*model\\.uvr and [^\n]*model\\.uvi beside the document cannot be read \\([^\n]+\\); the document opens without its earlier result steps\\.")
  message(FATAL_ERROR "a cut result pair beside the document was dropped without a word (status ${rc})")
endif()

# 6. A document saved right after the command that made a bolt holds the model view of the bolt,
#    as one saved after a further command that changes nothing does.
run_console(rc out ${CONSOLE} --doc bolted.qvx ${DATA}/bolts.js)
run_console(rc2 out2 ${CONSOLE} --doc bolted_next.qvx ${DATA}/bolts.js ${DATA}/next.js)
file(SHA256 ${FOLDER}/bolted.qvx last)
file(SHA256 ${FOLDER}/bolted_next.qvx next)
if(NOT rc EQUAL 0 OR NOT out MATCHES "bolted")
  message(FATAL_ERROR "the bolt run failed")
endif()
if(NOT last STREQUAL next)
  message(FATAL_ERROR "a document saved after its last command lacks that command's model view")
endif()
