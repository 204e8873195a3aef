// Fuzz entry: unpacking an update in pieces, with the rules whatever arrived must keep: nothing is
// written outside the destination, a refusal says why, and what is accepted stays under the caps.
// libFuzzer with clang; the suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "install/zipextraer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static QTemporaryDir caja;
    if (!caja.isValid())
        std::abort();
    const QString destino = caja.filePath(QStringLiteral("d"));
    // Most inputs write nothing: the folder is made again only after one that did.
    QDir().mkpath(destino);
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    QBuffer archivo(&bytes);
    archivo.open(QIODevice::ReadOnly);
    zip::TopesDisco topes;
    topes.bytes = 1 << 20;
    topes.entradas = 64;
    QString motivo;
    const std::optional<QStringList> hechos = zip::extraer(archivo, destino, topes, &motivo);
    if (!hechos && motivo.isEmpty())
        std::abort();
    if (QDir(caja.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        != QStringList{QStringLiteral("d")})
        std::abort();
    qint64 total = 0;
    QDirIterator it(destino, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.isSymLink())
            std::abort();
        total += f.isFile() ? f.size() : 0;
    }
    if (hechos && (hechos->size() > topes.entradas || total > topes.bytes))
        std::abort();
    if (!QDir(destino).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        QDir(destino).removeRecursively();
    return 0;
}
