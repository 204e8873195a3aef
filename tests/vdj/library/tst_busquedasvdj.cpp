#include "mirada.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "vdj/library/bibliotecavdj.h"

#include <QTest>

#include <memory>

namespace {

// A library whose lists have ties to break (same artist and title in other letter cases, same
// date), tracks without artist or tempo, every kind of track (karaokes by flag, by extension and by
// a ".cdg" beside them), and files that are missing.
QString bibliotecaVariada(const QString& raiz)
{
    const QStringList artistas{QStringLiteral("Ana"), QStringLiteral("ana"), QString(), QStringLiteral("Bruno"),
                               QStringLiteral("Zoe"), QStringLiteral("Ávila"), QStringLiteral("bruno")};
    const QStringList titulos{QStringLiteral("Luna"), QStringLiteral("luna"), QStringLiteral("Sol"),
                              QStringLiteral("Mar y Sol"), QStringLiteral("Agua")};
    const QStringList extensiones{QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("cdg"),
                                  QStringLiteral("m4a"), QStringLiteral("mkv")};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < 240; ++i) {
        const QString artista = artistas.at(i % artistas.size());
        const QString titulo = titulos.at((i / 7) % titulos.size());
        const QString ext = extensiones.at(i % extensiones.size());
        const QString nombre = QString::number(i) + u' ' + (artista.isEmpty() ? QStringLiteral("x") : artista)
            + QStringLiteral(" - ") + titulo;
        const QString ruta = raiz + QStringLiteral("/M/") + nombre + u'.' + ext;
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\" Flag=\"" + (i % 11 == 0 ? "32" : "0") + "\"><Tags Author=\""
            + artista.toUtf8() + "\" Title=\"" + titulo.toUtf8() + "\" Bpm=\"" + (i % 4 == 0 ? QByteArray("0") : QByteArray::number(90 + i % 13))
            + "\"/><Infos SongLength=\"200\" FirstSeen=\"" + QByteArray::number(1600000000 + (i % 17) * 10) + "\"/></Song>\n";
        if (i % 9 != 0)
            prueba::escribir(ruta, "a");
        if (ext == QStringLiteral("mp3") && i % 3 == 0)
            prueba::escribir(raiz + QStringLiteral("/M/") + nombre + QStringLiteral(".cdg"), "c");
    }
    xml += "</VirtualDJ_Database>\n";
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    prueba::escribir(archivo, xml);
    return archivo;
}

// A library large enough that the first letters typed find more tracks than the full-text table
// is asked for every time: most tracks have a word starting with "l" or "a" (both also first letters
// of the kinds' own words), two thirds have "mix", every kind of track, ties in every order. No file exists: nothing is
// checked, so every track counts as present until it is marked missing.
QString bibliotecaGrande(const QString& raiz, int n)
{
    const QStringList artistas{QStringLiteral("Lola"), QStringLiteral("luis"), QStringLiteral("Ana"), QString(),
                               QStringLiteral("Mara"), QStringLiteral("\u00C1vila"), QStringLiteral("Kiko")};
    const QStringList titulos{QStringLiteral("Luna"), QStringLiteral("luna"), QStringLiteral("Sol"),
                              QStringLiteral("Mar y Sol"), QStringLiteral("Agua"), QStringLiteral("Vino tinto"),
                              QStringLiteral("Lago")};
    const QStringList extensiones{QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("cdg"),
                                  QStringLiteral("m4a"), QStringLiteral("mkv")};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < n; ++i) {
        const QString artista = artistas.at(i % artistas.size());
        const QString titulo = titulos.at((i / 7) % titulos.size()) + u' ' + QString::number(i % 13)
            + (i % 3 != 0 ? QStringLiteral(" Mix") : QString());
        const QString ruta = raiz + QStringLiteral("/M/") + QString::number(i) + u' ' + artista + QStringLiteral(" - ")
            + titulo + u'.' + extensiones.at(i % extensiones.size());
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\" Flag=\"" + (i % 11 == 0 ? "32" : "0") + "\"><Tags Author=\""
            + artista.toUtf8() + "\" Title=\"" + titulo.toUtf8() + "\" Bpm=\""
            + (i % 4 == 0 ? QByteArray("0") : QByteArray::number(90 + i % 13)) + "\"/><Infos SongLength=\"200\" FirstSeen=\""
            + QByteArray::number(1600000000 + (i % 17) * 10) + "\"/></Song>\n";
    }
    xml += "</VirtualDJ_Database>\n";
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    prueba::escribir(archivo, xml);
    return archivo;
}

} // namespace

// The index's lists and searches against the plain SQL of the same list, on libraries with ties,
// every kind of track and missing files: the same tracks, in the same order, with the same count.
class TstBusquedasVDJ : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BibliotecaVDJ> m_b;
    QString m_archivo;

    QString en(const QString& r) const { return m_hogar->en(r); }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_archivo = en(QStringLiteral("App/mi-virtualdj.sqlite"));
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
    }
    void cleanup()
    {
        m_b.reset();
        m_hogar.reset();
    }

    // Every list a screen asks for answers the same tracks, in the same order, and the same count as
    // the plain SQL of the list (which a tempo range covering every track brings about).
    void listasComoSQL_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("energia");
        for (const OrdenVDJ o : todosLosOrdenes()) {
            for (const FiltroVDJ f : todosLosFiltros()) {
                for (const bool e : {false, true})
                    QTest::addRow("%s %s%s", qPrintable(textoOrden(o)), qPrintable(textoFiltro(f)), e ? " con energía" : "")
                        << int(o) << int(f) << e;
            }
        }
    }
    void listasComoSQL()
    {
        QFETCH(int, orden);
        QFETCH(int, filtro);
        QFETCH(bool, energia);
        const QString raiz = en(QStringLiteral("Variada"));
        const QString archivo = bibliotecaVariada(raiz);
        QVERIFY(m_b->leer(FuenteVDJ{archivo, raiz}));
        if (energia) {
            m_b->activarEnergia();
            for (const QString& ruta : m_b->pistas({raiz + QStringLiteral("/M/1 ana - Luna.mp4"),
                                                     raiz + QStringLiteral("/M/3 Bruno - Luna.m4a")})
                                           .keys())
                m_b->guardarEnergia(ruta, MedidaEnergia{-5, 0.06, 4000, 3.5, 0.3});
        }
        m_b->verificar();
        {
            // Some tracks not checked yet; the kinds and counts follow through the triggers.
            Mirada m(m_archivo);
            QVERIFY(m.ejecutar("UPDATE pistas SET existe=NULL WHERE id % 5 = 0"));
        }
        const QList<QString> textos{QString(), QStringLiteral("luna"), QStringLiteral("lu"), QStringLiteral("sol mar"),
                                    QStringLiteral("ana"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("zzz")};
        int comparadas = 0;
        for (const bool sinKaraoke : {false, true}) {
            for (const QString& texto : textos) {
                for (const int limite : {0, 1, 7, 1000, -1}) {
                    const auto r = m_b->buscar(texto, FiltroVDJ(filtro), OrdenVDJ(orden), limite, sinKaraoke);
                    const auto sql = m_b->buscar(texto, FiltroVDJ(filtro), OrdenVDJ(orden), limite, sinKaraoke,
                                                 std::nullopt, std::pair{-1.0, 1e9});
                    const QByteArray caso = (texto + QStringLiteral(" / ") + QString::number(limite)
                                             + (sinKaraoke ? QStringLiteral(" sin karaoke") : QString()))
                                                .toUtf8();
                    QVERIFY2(r.total == sql.total, caso.constData());
                    QVERIFY2(r.pistas == sql.pistas, caso.constData());
                    comparadas += r.pistas.size();
                }
            }
        }
        QVERIFY(comparadas > 100);
    }

    // The searches a DJ types (one letter, the first letters of a word, a word, two words, nothing) on
    // a large library answer what the plain SQL of the list answers, in every order and list, with
    // the library's kinds kept in memory, and after another program marked files missing.
    void busquedasComoSQL_data()
    {
        QTest::addColumn<int>("orden");
        for (const OrdenVDJ o : todosLosOrdenes())
            QTest::addRow("%s", qPrintable(textoOrden(o))) << int(o);
    }
    void busquedasComoSQL()
    {
        QFETCH(int, orden);
        const QString raiz = en(QStringLiteral("Grande"));
        QVERIFY(m_b->leer(FuenteVDJ{bibliotecaGrande(raiz, 8000), raiz}));
        m_b->prepararOrden(OrdenVDJ(orden));
        {
            Mirada m(m_archivo);
            QCOMPARE(m.valor("SELECT count(*) FROM buscar WHERE buscar MATCH 'texto : (\"l\"*)'") > 4096, true);
        }
        const QStringList textos{QStringLiteral("l"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("mi"),
                                 QStringLiteral("MIX"), QStringLiteral("lun"),
                                 QStringLiteral("vino"), QStringLiteral("sol mar"), QStringLiteral("7"), QString()};
        const auto comparar = [&](const char* cuando) {
            int comparadas = 0;
            for (const FiltroVDJ filtro : todosLosFiltros()) {
                for (const bool sinKaraoke : {false, true}) {
                    for (const QString& texto : textos) {
                        for (const int limite : {0, 7, 500, -1}) {
                            const auto r = m_b->buscar(texto, filtro, OrdenVDJ(orden), limite, sinKaraoke);
                            const auto sql = m_b->buscar(texto, filtro, OrdenVDJ(orden), limite, sinKaraoke,
                                                         std::nullopt, std::pair{-1.0, 1e9});
                            const QByteArray caso = (QLatin1String(cuando) + QStringLiteral(": ") + texto
                                                     + QStringLiteral(" / ") + textoFiltro(filtro) + QStringLiteral(" / ")
                                                     + QString::number(limite)
                                                     + (sinKaraoke ? QStringLiteral(" sin karaoke") : QString()))
                                                        .toUtf8();
                            QVERIFY2(r.total == sql.total, caso.constData());
                            QVERIFY2(r.pistas == sql.pistas, caso.constData());
                            comparadas += r.pistas.size();
                        }
                    }
                }
            }
            QVERIFY(comparadas > 10000);
        };
        comparar("recién leída");
        {
            Mirada m(m_archivo);
            QVERIFY(m.ejecutar("UPDATE pistas SET existe=0 WHERE id % 7 = 3"));
        }
        comparar("con archivos que faltan");
        m_b->olvidarRevision();
        comparar("revisión olvidada");
    }
};

QTEST_MAIN(TstBusquedasVDJ)
#include "tst_busquedasvdj.moc"
