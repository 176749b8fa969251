# cmake "-DIN=<file>;<file>..." -DOUT=<file> -P join-files.cmake: writes OUT as the IN files one
# after another (a worker's script after the generator's it runs).
set(joined "")
foreach(file ${IN})
  file(READ ${file} text)
  string(APPEND joined "${text}")
endforeach()
file(WRITE ${OUT} "${joined}")
