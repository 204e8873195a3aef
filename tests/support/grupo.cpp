#include "support/grupo.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
std::map<std::string, prueba::Principal>& registro()
{
    static std::map<std::string, prueba::Principal> pruebas;
    return pruebas;
}
} // namespace

bool prueba::registrarPrueba(const char* nombre, Principal principal)
{
    return registro().emplace(nombre, principal).second;
}

// "<program> tst_name [Qt Test arguments]" runs that test as its own program would.
int main(int argc, char* argv[])
{
    const auto& pruebas = registro();
    const auto prueba = argc > 1 ? pruebas.find(argv[1]) : pruebas.end();
    if (prueba == pruebas.end()) {
        std::fprintf(stderr, "Usage: %s TEST [Qt Test arguments]\nTests:\n", argv[0]);
        for (const auto& [nombre, principal] : pruebas)
            std::fprintf(stderr, "  %s\n", nombre.c_str());
        return 2;
    }
    // The test's name stands in for the program's: Qt names the application, its settings and its
    // folders after it, as it did when every test was a program of its own.
    std::vector<char*> argumentos(argv + 1, argv + argc);
    argumentos.push_back(nullptr);
    return prueba->second(argc - 1, argumentos.data());
}
