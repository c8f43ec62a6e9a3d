# Compresses each file of the page in FOLDER with brotli and gzip at their
# strongest, beside it (NAME.br, NAME.gz), wherever the copy is older than
# the file. Pictures are compressed already and stay as they are.
file(GLOB page_files LIST_DIRECTORIES false ${FOLDER}/*)
list(FILTER page_files EXCLUDE REGEX "\\.(br|gz|png)$")
# Written through standard output, each copy is as readable as any new
# file and stamped when written (an equal time means the file is new).
foreach(file ${page_files})
  if(NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br)
    execute_process(COMMAND brotli --best --stdout ${file} OUTPUT_FILE ${file}.br COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    # No name or time stamp inside, so the same page compresses the same.
    execute_process(COMMAND gzip -9 --no-name --stdout ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
