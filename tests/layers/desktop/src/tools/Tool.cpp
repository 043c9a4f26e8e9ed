#include <fstream>
#include <unistd.h>
