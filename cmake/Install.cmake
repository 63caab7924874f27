# Installing puts the program and its settings file together in a folder of their own.
