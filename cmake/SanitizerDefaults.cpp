// Compiled into every executable of the sanitizer build, so that a binary run
// by hand behaves as under the tests.
//
// Leak suppressions: Firebird's client keeps its iconv conversion buffers from
// the first attach until the process ends; they are not ours to free. Leak
// checking runs with use_tls=0: this toolchain's leak checker can crash reading
// the dynamic TLS of the Firebird engine and character-set modules, which the
// client loads at run time; without TLS roots, the loader's own bookkeeping for
// those modules and ICU's caches (loaded by the engine) look unreferenced.
extern "C" {

const char *__lsan_default_suppressions() {
  return "leak:libfbclient.so\n"
         "leak:_dl_map_object_deps\n"
         "leak:libicuuc.so\n";
}

const char *__lsan_default_options() { return "use_tls=0:print_suppressions=0"; }

const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

} // extern "C"
