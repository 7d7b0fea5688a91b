# Empties the folders that stand in for the tests' home folder.
file(REMOVE_RECURSE ${HOME_ROOT})
file(MAKE_DIRECTORY ${HOME_ROOT})
