#include "app/servicio.h"
#include "banco_peticiones.h"
#include "base/deflate.h"
#include "requests/discokaraoke.h"
#include "support/archivos_prueba.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/montajes_falsos.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Karaokes with accents, a "/" and quotes in their names, one of them twice and one whose file is
// gone, beside a song that is no karaoke.
QByteArray baseKaraokes(const QString& raiz)
{
    const QByteArray r = raiz.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n"
           "<Song FilePath=\"" + r + "/k/1.mp4\"><Tags Author=\"Maná\" Title=\"Oye Mi Amor\" Genre=\"Karaoke\" /></Song>\n"
           "<Song FilePath=\"" + r + "/k/2.mp4\"><Tags Author=\"AC/DC\" Title=\"Back in Black\" Genre=\"Karaoke\" /></Song>\n"
           "<Song FilePath=\"" + r + "/k/3.mp4\"><Tags Author=\"Shakira\" Title=\"Hips Don&apos;t Lie &quot;live&quot;\" Genre=\"Karaoke\" /></Song>\n"
           "<Song FilePath=\"" + r + "/k/4.mp4\"><Tags Author=\"maná\" Title=\"Ángel\" Genre=\"Karaoke\" /></Song>\n"
           "<Song FilePath=\"" + r + "/k/5.mp4\"><Tags Author=\"AC/DC\" Title=\"Back in Black\" Genre=\"Karaoke\" /></Song>\n"
           "<Song FilePath=\"" + r + "/m/6.mp3\"><Tags Author=\"Ana\" Title=\"Canción\" Genre=\"Pop\" /></Song>\n"
           "</VirtualDJ_Database>\n";
}

// The pairs the index gives, in its order: by artist, then title, without regard to case (SQLite's,
// which folds ASCII letters only: "Á" goes after "O").
const QList<QStringList> kPares{{s("Back in Black"), s("AC/DC")},
                                {s("Oye Mi Amor"), s("Maná")},
                                {s("Ángel"), s("maná")},
                                {s("Hips Don't Lie \"live\""), s("Shakira")}};

QStringList lineasBitacora()
{
    QFile f(appSupport() + QStringLiteral("/mi-virtualdj.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The DJ's karaoke list sent to the fake service from a real library index: when it goes, what goes
// (decoded back here), and what the answers leave.
class TstDiscoPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<MontajesFalsos> m_montajes;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<MiVirtualDJ> m_mi;
    std::unique_ptr<SP> m_web;

    Peticiones& pet() { return m_b->pet; }
    int subidas() const { return static_cast<int>(m_web->acciones(s("disco")).size()); }
    // An open page offering karaoke, the service holding the list signed `firma`.
    static QJsonObject noche(const std::optional<QString>& firma = s("vieja"), bool abierto = true,
                             bool karaoke = true)
    {
        QJsonObject n = SP::noche({}, {}, abierto);
        n.insert(s("config"), QJsonObject{{s("karaoke"), karaoke}});
        if (firma) {
            n.insert(s("disco_firma"), *firma);
            n.insert(s("disco_n"), 7);
        }
        return n;
    }
    bool terminada()
    {
        return QTest::qWaitFor([&] { return !pet().discoSubiendo() && TurnosServidor::shared().libres() == 4; }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{s("/")});
        m_web = std::make_unique<SP>(m_servicio);
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        m_b = std::make_unique<BancoPeticiones>();
        QTRY_VERIFY(m_b->cuenta.dentro());
        const QString raiz = m_hogar->en(s("Disco"));
        const QString base = raiz + s("/VirtualDJ/database.xml");
        prueba::escribir(base, baseKaraokes(raiz));
        for (const char* f : {"/k/1.mp4", "/k/2.mp4", "/k/3.mp4", "/k/4.mp4", "/k/5.mp4", "/m/6.mp3"})
            prueba::escribir(raiz + s(f), "video");
        std::shared_ptr<BibliotecaVDJ> indice = BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache());
        QVERIFY(indice);
        QVERIFY(indice->leer(FuenteVDJ{base, BibliotecaVDJ::raiz(base)}));
        MiVirtualDJ::usarBiblioteca(indice);
        m_mi = std::make_unique<MiVirtualDJ>();
        pet().unirBiblioteca(*m_mi);
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{\"disco_firma\":\"del servicio\",\"disco_n\":4}"));
    }
    void cleanup()
    {
        QVERIFY(terminada());
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        QVERIFY(terminada());
        m_b.reset();
        m_mi.reset();
        MiVirtualDJ::usarBiblioteca(nullptr);
        m_web.reset();
        m_montajes.reset();
        m_hogar.reset();
    }

    // What goes is the index's list, compressed, URL-safe, signed; the same bytes every time.
    void loQueSube()
    {
        pet().aplicar(noche());
        QVERIFY(pet().discoSubiendo());
        QVERIFY(terminada());
        QCOMPARE(subidas(), 1);
        const PeticionRecibida r = m_web->acciones(s("disco")).first();
        QCOMPARE(r.formulario.size(), 2);
        const QString lista = r.campo(s("lista"));
        for (const char* c : {"+", "/", "="})
            QVERIFY(!lista.contains(s(c)));
        const auto base64 = QByteArray::fromBase64Encoding(lista.toLatin1(), QByteArray::Base64UrlEncoding
                                                                                 | QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(base64);
        const std::optional<QByteArray> json = descomprimirDeflate(base64.decoded, 1 << 20);
        QVERIFY(json);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(*json, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QList<QStringList> pares;
        for (const QJsonValue& v : doc.array())
            pares << QStringList{v.toArray().at(0).toString(), v.toArray().at(1).toString()};
        QCOMPARE(pares, kPares);
        const QString firma = QString::fromLatin1(QCryptographicHash::hash(*json, QCryptographicHash::Sha1).toHex());
        QCOMPARE(r.campo(s("firma")), firma);
        QCOMPARE(firma, firma.toLower());
        QCOMPARE(firma.size(), 40);
        // The service's answer is what it holds now.
        QCOMPARE(pet().discoServidor(), std::optional<QString>(s("del servicio")));
        QCOMPARE(pet().discoN(), 4);
        const qsizetype kb = base64.decoded.size() / 1024;
        QVERIFY(lineasBitacora().last().endsWith(
            QStringLiteral("karaokes del disco → servidor: 4 · %1 KB · HTTP 200").arg(kb)));
        // Another run prepares the very same bytes.
        const auto otra = discokaraoke::preparar(std::nullopt);
        QVERIFY(otra);
        QCOMPARE(otra->firma, firma);
        QCOMPARE(otra->lista, lista);
    }

    void cuandoSube_data()
    {
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<bool>("conFirma");
        QTest::addColumn<bool>("forzar");
        QTest::addColumn<int>("subidas");
        QTest::newRow("página cerrada") << false << true << true << true << 0;
        QTest::newRow("sin karaoke") << true << false << true << true << 0;
        QTest::newRow("sin firma del servicio") << true << true << false << true << 0;
        QTest::newRow("todo listo") << true << true << true << false << 1;
    }
    void cuandoSube()
    {
        QFETCH(bool, abierto);
        QFETCH(bool, karaoke);
        QFETCH(bool, conFirma);
        QFETCH(bool, forzar);
        QFETCH(int, subidas);
        pet().aplicar(noche(conFirma ? std::optional<QString>(s("vieja")) : std::nullopt, abierto, karaoke));
        pet().sincronizarDisco(forzar);
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(this->subidas(), subidas);
    }

    // At most every 300 s from the states; a changed library goes at once; one at a time.
    void cadencia()
    {
        // Answers 200 without keys: the service now holds our signature and count.
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{}"));
        pet().aplicar(noche());
        QVERIFY(terminada());
        QCOMPARE(subidas(), 1);
        QCOMPARE(pet().discoN(), 4);
        const QString nuestra = m_web->acciones(s("disco")).first().campo(s("firma"));
        QCOMPARE(pet().discoServidor(), std::optional<QString>(nuestra));
        // The service forgot it: states 100 s apart start nothing until 300 s have passed.
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{\"disco_firma\":\"otra\"}"));
        m_b->reloj.avanzar(100s);
        pet().aplicar(noche(s("otra")));
        m_b->reloj.avanzar(100s);
        pet().aplicar(noche(s("otra")));
        m_b->reloj.avanzar(100s);
        pet().aplicar(noche(s("otra")));
        QVERIFY(terminada());
        QCOMPARE(subidas(), 1);
        m_b->reloj.avanzar(1s);
        m_web->retener = true;
        pet().aplicar(noche(s("otra")));
        QVERIFY(pet().discoSubiendo());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // While one runs, not even a changed library starts another.
        Q_EMIT m_mi->sincronizarDisco(true);
        QTest::qWait(50);
        QTRY_COMPARE(subidas(), 2);
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        QVERIFY(terminada());
        QCOMPARE(pet().discoServidor(), std::optional<QString>(s("otra")));
        // A changed library goes at once, and the list is not the one the service holds.
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(subidas(), 3);
        // The service holds our list: nothing to send, and no log line.
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{}"));
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(subidas(), 4);
        const int lineas = static_cast<int>(lineasBitacora().size());
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(subidas(), 4);
        QCOMPARE(lineasBitacora().size(), lineas);
    }

    void rechazoNoCambiaNada()
    {
        m_web->codigoDe.insert(s("disco"), 500);
        pet().aplicar(noche());
        QVERIFY(terminada());
        QCOMPARE(subidas(), 1);
        QCOMPARE(pet().discoServidor(), std::optional<QString>(s("vieja")));
        QCOMPARE(pet().discoN(), 7);
        QVERIFY(lineasBitacora().last().endsWith(s(" KB · HTTP 500")));
        QVERIFY(lineasBitacora().last().contains(s("karaokes del disco → servidor: 4 · ")));
    }

    // A list that could not be read never goes: it would wipe the DJ's list at the service.
    void sinIndiceNoSube()
    {
        MiVirtualDJ::usarBiblioteca(nullptr);
        pet().aplicar(noche());
        QVERIFY(terminada());
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(subidas(), 0);
        QCOMPARE(pet().discoServidor(), std::optional<QString>(s("vieja")));
    }

    // Library use switched off: switched on instead of sending, and its refresh (which fills the
    // index) sends.
    void bibliotecaApagada()
    {
        QSettings().setValue(s("vdj.activo"), false);
        QSettings().setValue(s("vdj.carpeta"), m_hogar->en(s("Disco")));
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(m_hogar->en(s("otro.sqlite"))));
        // A library made after the settings, as the program makes it.
        m_mi.reset();
        m_b.reset();
        m_b = std::make_unique<BancoPeticiones>();
        QTRY_VERIFY(m_b->cuenta.dentro());
        m_mi = std::make_unique<MiVirtualDJ>();
        pet().unirBiblioteca(*m_mi);
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{}"));
        pet().aplicar(noche());
        QVERIFY(MiVirtualDJ::activo());
        QTRY_VERIFY(subidas() == 1);
        QVERIFY(terminada());
        QCOMPARE(m_web->acciones(s("disco")).first().campo(s("firma")),
                 discokaraoke::firma(discokaraoke::json(kPares)));
    }

    // A new index holds nothing because nothing was read into it yet: nothing goes from it (an empty
    // list would wipe the DJ's at the service). The first refresh that ends sends what it read, the
    // empty list of a library that really has nothing included.
    void indiceSinLeer_data()
    {
        QTest::addColumn<bool>("conBiblioteca");
        QTest::addColumn<QList<QStringList>>("pares");
        QTest::newRow("con karaokes") << true << kPares;
        QTest::newRow("biblioteca vacía") << false << QList<QStringList>{};
    }
    void indiceSinLeer()
    {
        QFETCH(bool, conBiblioteca);
        QFETCH(QList<QStringList>, pares);
        QSettings().setValue(s("vdj.carpeta"), conBiblioteca ? m_hogar->en(s("Disco")) : m_hogar->en(s("Nada")));
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(m_hogar->en(s("nuevo.sqlite"))));
        m_mi = std::make_unique<MiVirtualDJ>();
        pet().unirBiblioteca(*m_mi);
        m_web->cuerpoDe.insert(s("disco"), QByteArray("{}"));
        pet().aplicar(noche());
        QVERIFY(terminada());
        Q_EMIT m_mi->sincronizarDisco(true);
        QVERIFY(terminada());
        QCOMPARE(subidas(), 0);

        QSignalSpy fin(m_mi.get(), &MiVirtualDJ::refrescoTerminado);
        m_mi->refrescar(false);
        QVERIFY(QTest::qWaitFor([&] { return fin.size() == 1; }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return subidas() == 1; }, 60000));
        QVERIFY(terminada());
        QCOMPARE(m_web->acciones(s("disco")).first().campo(s("firma")),
                 discokaraoke::firma(discokaraoke::json(pares)));
        // Nothing changed since: the next refresh sends nothing more.
        m_mi->refrescar(false);
        QVERIFY(QTest::qWaitFor([&] { return fin.size() == 2; }, 60000));
        QVERIFY(terminada());
        QCOMPARE(subidas(), 1);
    }
};

VRLN_TEST_MAIN(TstDiscoPeticiones)
#include "tst_discopeticiones.moc"
