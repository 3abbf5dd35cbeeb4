// Stands in for a shell or a PAUSE command: if it ever runs, it leaves a file
// named "mark" in its working folder.
#include <fstream>

int main()
{
    std::ofstream("mark") << "ran\n";
    return 0;
}
