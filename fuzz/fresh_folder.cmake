# cmake -DFOLDER=<path> -P fresh_folder.cmake: empties the folder, or makes it.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
