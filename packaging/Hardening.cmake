# Debian's hardening flags (dpkg-buildflags with hardening=+all) that cost nothing measurable:
# stack protection, checked string and memory functions where the compiler knows the sizes,
# and read-only relocations bound at start. Position-independent executables are Debian's
# default already. _FORTIFY_SOURCE needs optimisation, so the unoptimised Debug build goes
# without it.
if(NOT EMSCRIPTEN)
  add_compile_options(-fstack-protector-strong
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
