// Runs the fuzz target's checks over saved inputs: the seed corpus and every
// input that once broke a property.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(const std::filesystem::path& file)
{
    // Binary mode keeps CR LF and other bytes as saved, so the target sees the exact input.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit, so it throws here rather than replaying as an
    // empty input; main catches nothing, so the run ends.
    if (!in.good() && !in.eof()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char* argv[])
{
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            // Subdirectories are not descended into, and dot files such as .gitignore are neither
            // replayed nor counted.
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.')) {
                replay(entry.path());
                ++replayed;
            }
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    // Finding no inputs fails the run, so an empty directory cannot pass as success.
    return replayed > 0 ? 0 : 1;
}
