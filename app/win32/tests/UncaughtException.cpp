// An exception that nothing catches, to be ended by the program's terminate
// handler, linked in as it is into the program.
#include <stdexcept>

int main()
{
    throw std::runtime_error("nothing caught this");
}
