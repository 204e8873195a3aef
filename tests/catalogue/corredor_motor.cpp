// Starts one engine search that never ends and waits: the program tst_zenobra kills outright.
// HOME comes from the test, with the fake engine installed in it.
#include "catalogue/zenobra.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
    auto busqueda = Zenobra::correr(argumentos);
    return app.exec();
}
