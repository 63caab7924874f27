# Building with -DSNAKE_SANITIZE=ON instruments everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program.
option(SNAKE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SNAKE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
