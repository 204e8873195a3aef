// Runs a libFuzzer entry (LLVMFuzzerTestOneInput) where libFuzzer is not there: over its seed
// files, then over random mutations of them (flips, cuts, insertions, splices), for a number of
// runs or a time. The suite runs it with a fixed seed; scripts/fuzz runs it for longer.
//   <program> [-runs=N] [-max_total_time=S] [-seed=K] <seed file or folder>...
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

// Seeds are gathered from the arguments, each goes unchanged through pasar(), and then mutar()
// supplies altered copies until a limit is met. Every mutant starts from an original seed, and
// none is kept for later rounds. One generator makes both the choice of seed and the edits, so a
// run repeats only with the same -seed and the same inputs in the same order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano);

namespace {

void pasar(const QByteArray& b)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size()));
}

// Taking b by value leaves the stored seed intact while one to four edits pile up on the copy.
QByteArray mutar(QByteArray b, const QList<QByteArray>& semillas, QRandomGenerator& azar)
{
    static const char raros[] = {'\0', '"', '\\', '<', '>', '&', '{', '}', '[', ']', ':', ',', '/', '.', '-',
                                 '\xff', '\xc3', '\n', ' '};
    const int pasos = 1 + static_cast<int>(azar.bounded(4));
    for (int i = 0; i < pasos; ++i) {
        const qsizetype n = b.size();
        // Gives 0 to tope - 1, or 0 when tope is 0. Inserts pass n + 1 so the end counts as a
        // position: with 3 bytes, 0 to 3, where 3 appends.
        const auto en = [&](qsizetype tope) { return tope > 0 ? static_cast<qsizetype>(azar.bounded(quint64(tope))) : 0; };
        switch (azar.bounded(7)) {
        case 0:
            if (n > 0)
                b[en(n)] = static_cast<char>(azar.bounded(256));
            break;
        case 1:
            b.insert(en(n + 1), raros[azar.bounded(quint32(sizeof raros))]);
            break;
        case 2:
            // Cuts 1 to 16 bytes, never asking for more than n; a cut that runs past the end stops
            // there.
            if (n > 0)
                b.remove(en(n), 1 + en(std::min<qsizetype>(n, 16)));
            break;
        case 3:
            b.truncate(en(n + 1));
            break;
        case 4: {
            // This may be the seed b came from. An empty one adds nothing, as mid() returns no
            // bytes.
            const QByteArray& otra = semillas.at(en(semillas.size()));
            const qsizetype desde = en(otra.size());
            b.insert(en(n + 1), otra.mid(desde, 1 + en(64)));
            break;
        }
        case 5:
            if (n > 0) {
                const qsizetype desde = en(n);
                // mid() copies the piece before b changes. At most 32 bytes repeated 8 times, so
                // 256 more per edit.
                b.insert(en(n + 1), b.mid(desde, 1 + en(32)).repeated(1 + static_cast<int>(azar.bounded(8))));
            }
            break;
        default:
            // A number somewhere: huge, negative, fractional or not quite a number.
            static const QList<QByteArray> numeros{"1e308", "-1", "0", "2147483648", "NaN", "1.5", "00", "9e-400"};
            b.insert(en(n + 1), numeros.at(en(numeros.size())));
        }
    }
    return b;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qint64 runs = -1;
    qint64 segundos = -1;
    quint32 semilla = 1;
    QList<QByteArray> semillas;
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QStringLiteral("-runs=")))
            runs = a.mid(6).toLongLong();
        else if (a.startsWith(QStringLiteral("-max_total_time=")))
            segundos = a.mid(16).toLongLong();
        else if (a.startsWith(QStringLiteral("-seed=")))
            semilla = a.mid(6).toUInt();
        else if (QFileInfo(a).isDir()) {
            QDirIterator it(a, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly))
                    semillas << f.readAll();
            }
        } else {
            QFile f(a);
            if (f.open(QIODevice::ReadOnly))
                semillas << f.readAll();
        }
    }
    // The loop below draws from this list, so it needs at least one entry.
    if (semillas.isEmpty())
        semillas << QByteArray();
    if (runs < 0 && segundos < 0)
        runs = 10'000;

    QElapsedTimer reloj;
    reloj.start();
    qint64 hechas = 0;
    // Seeds count as runs but are not cut short: with 8 seeds, -runs=100 leaves 92 mutants and
    // -runs=5 leaves none.
    for (const QByteArray& s : std::as_const(semillas)) {
        pasar(s);
        ++hechas;
    }
    QRandomGenerator azar(semilla);
    // A negative limit is off; with both set, the first one reached ends the loop. The clock
    // includes the seed pass.
    while ((runs < 0 || hechas < runs) && (segundos < 0 || reloj.elapsed() < segundos * 1000)) {
        pasar(mutar(semillas.at(static_cast<qsizetype>(azar.bounded(quint64(semillas.size())))), semillas, azar));
        ++hechas;
    }
    std::printf("Done %lld runs in %lld second(s)\n", static_cast<long long>(hechas),
                static_cast<long long>(reloj.elapsed() / 1000));
    return 0;
}
