#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/WindowModule.h"

namespace {

// The module's entry named Symbol; null, with "Failing: reason" on standard
// error, when the module cannot be loaded or lacks it.
void* ModuleEntry(const char* Symbol, const char* Failing)
{
    // Installed, the module lies in the program's own folder under the
    // library folder; in a build tree, beside the program.
    std::error_code ignored;
    const std::filesystem::path programDir = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    std::string failure;
    for (const std::filesystem::path& module :
         {programDir / MABRIN_WINDOW_MODULE_DIR / MABRIN_WINDOW_MODULE, programDir / MABRIN_WINDOW_MODULE}) {
        if (!std::filesystem::exists(module, ignored)) continue;
        void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = handle ? ::dlsym(handle, Symbol) : nullptr;
        if (entry != nullptr) return entry;
        failure = ::dlerror();
        break;
    }
    if (failure.empty()) failure = std::string(MABRIN_WINDOW_MODULE) + " が見つかりません";
    std::fprintf(stderr, "MabrinCalc: %s: %s\n", Failing, failure.c_str());
    return nullptr;
}

}  // namespace

int RunWindow(int& argc, char** argv, const std::vector<std::string>& Files)
{
    const auto run = reinterpret_cast<RunWindowFunction>(ModuleEntry("MabrinRunWindow", "ウィンドウを開けません"));
    return run != nullptr ? run(argc, argv, Files) : 1;
}

int WriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job)
{
    const auto write =
        reinterpret_cast<WriteSheetPdfFunction>(ModuleEntry("MabrinWriteSheetPdf", "金種表の PDF を書き出せません"));
    return write != nullptr ? write(argc, argv, Job) : 1;
}
