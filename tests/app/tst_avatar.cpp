/*
 * Checks the round avatar widget against a fake local picture service: the initial it paints
 * without a photo, how a photo fills the circle, and when the network is asked at all. The service
 * and its routes are set up once and shared, while a temporary folder and the picture loader
 * caching in it are rebuilt for every test and data row. Tests build avatars on that loader, wait
 * for the photo where one is due, then read pixels from a grab or count the requests the service
 * received.
 */
#include "support/captura.h"
#include "support/entorno.h"
#include "support/servicio_falso.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>

// Lets a data column carry an optional address, so that no address and an empty one stay separate
// cases.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A wide picture: green bands at the sides and red in the middle square. Filling a square circle
// with it (aspect fill) shows red only; stretching or fitting would show green or nothing.
QByteArray pngAncho()
{
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::green);
    // The painter is a temporary, so it has finished with the image by the end of this line,
    // before the image is saved.
    QPainter(&img).fillRect(20, 0, 40, 40, Qt::red);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return datos;
}

RespuestaFalsa imagen(const QByteArray& png)
{
    RespuestaFalsa r;
    r.cuerpo = png;
    r.tipo = QByteArrayLiteral("image/png");
    // 86400 seconds is one day, so under HTTP caching rules the picture stays fresh for the whole
    // run.
    r.cabeceras = {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("public, max-age=86400")}};
    return r;
}

// Compares red, green and blue with an inclusive margin per channel. Alpha is left out, so callers
// that care about opacity check it themselves.
bool parecido(const QColor& a, const QColor& b, int margen = 8)
{
    return std::abs(a.red() - b.red()) <= margen && std::abs(a.green() - b.green()) <= margen
        && std::abs(a.blue() - b.blue()) <= margen;
}

// Dark, opaque pixels: the ink of the initial.
int pixelesDeTinta(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The alpha test drops the transparent corners, which would otherwise count as black.
            // The disc itself passes it at about 217, so the colour limits are what separate it
            // from the ink.
            n += c.alpha() > 200 && c.red() < 80 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}

} // namespace

class TstAvatar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The loader keeps its cache inside this folder, so the folder is created first and released
    // last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<CargadorImagenes> m_cargador;

    QString url(const QString& ruta) const { return m_servicio.url(ruta).toString(); }

    // The avatar painted on its own, outside any window background.
    static QImage pintado(Avatar& a) { return a.grab().toImage(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Listening comes first: the addresses built by url() point at this running service.
        QVERIFY(m_servicio.escuchar());
        aplicarAparienciaOscura(*qApp);
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/ancha.png"), imagen(pngAncho()));
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/otra.png"), imagen(pngAncho()));
        RespuestaFalsa basura;
        basura.cuerpo = QByteArrayLiteral("esto no es una imagen");
        // Declared as a PNG although the body is plain text, so the failure has to come from
        // reading the picture and not from its type.
        basura.tipo = QByteArrayLiteral("image/png");
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/rota.png"), basura);
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_cargador = std::make_unique<CargadorImagenes>(m_hogar->en(QStringLiteral("cache")));
        // The routes stay, but the request log starts empty, so the counts in each test are its
        // own.
        m_servicio.olvidarRecibidas();
    }

    void cleanup()
    {
        // Avatars hold a plain pointer to this loader. They are locals of the test functions, so
        // they are already gone here.
        m_cargador.reset();
        m_hogar.reset();
    }

    void iniciales_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("inicial");
        QTest::newRow("Dj Nova") << QStringLiteral("Dj Nova") << QStringLiteral("N");
        QTest::newRow("dj nova") << QStringLiteral("dj nova") << QStringLiteral("D");
        QTest::newRow("DJ Beto") << QStringLiteral("DJ Beto") << QStringLiteral("D");
        // The prefix is dropped as often as it repeats, but only in this exact spelling and at the
        // start: "DJ Beto" and "dj nova" keep their D.
        QTest::newRow("Dj Dj Alfa") << QStringLiteral("Dj Dj Alfa") << QStringLiteral("A");
        QTest::newRow("en medio") << QStringLiteral("La Dj Rosa") << QStringLiteral("L");
        QTest::newRow("vacio") << QString() << QString();
        QTest::newRow("solo Dj") << QStringLiteral("Dj ") << QString();
        QTest::newRow("minuscula acentuada") << QStringLiteral("ñandú") << QStringLiteral("Ñ");
        // This letter takes two QChars, so taking only the first would give half a character.
        QTest::newRow("fuera del plano basico") << QStringLiteral("𝒜lex") << QStringLiteral("𝒜");
    }
    void iniciales()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, inicial);
        QCOMPARE(Avatar::inicial(nombre), inicial);
    }

    void discoSinFoto_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("conLetra");
        QTest::newRow("con nombre") << QStringLiteral("Dj Nova") << true;
        QTest::newRow("sin nombre") << QString() << false;
    }
    void discoSinFoto()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, conLetra);
        QWidget fondo;
        // Declared after its parent, so it is destroyed first and the parent never tries to delete
        // an object on the stack.
        Avatar a(std::nullopt, 44, nombre, &fondo, m_cargador.get());
        QCOMPARE(a.sizeHint(), QSize(44, 44));
        a.resize(a.sizeHint());
        const QImage img = pintado(a);
        // Outside the circle nothing is drawn.
        QCOMPARE(img.pixelColor(1, 1).alpha(), 0);
        // The disc: the pool colour at 85 %.
        const QColor borde = img.pixelColor(5, 22);
        QVERIFY2(parecido(borde, colores::pool()), qPrintable(borde.name()));
        // 85 % of 255 is 216.75, rounded to 217; 214 to 220 is accepted.
        QVERIFY(std::abs(borde.alpha() - 217) <= 3);
        QCOMPARE(pixelesDeTinta(img) > 0, conLetra);
        QVERIFY(!a.muestraFoto());
    }

    void fotoLlenaElCirculo()
    {
        QWidget fondo;
        Avatar a(url(QStringLiteral("/ancha.png")), 40, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        a.resize(a.sizeHint());
        QTRY_VERIFY(a.muestraFoto());
        const QImage img = pintado(a);
        QCOMPARE(img.pixelColor(1, 1).alpha(), 0);
        // Aspect fill: the middle square of the wide picture, red from edge to edge of the circle.
        for (const QPoint punto : {QPoint(20, 20), QPoint(3, 20), QPoint(36, 20), QPoint(20, 2), QPoint(20, 37)}) {
            const QColor c = img.pixelColor(punto);
            QVERIFY2(parecido(c, Qt::red, 30) && c.alpha() > 200,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(punto.x()).arg(punto.y()).arg(c.name(QColor::HexArgb))));
        }
        const PeticionRecibida p = m_servicio.ultima(QStringLiteral("/ancha.png"));
        QVERIFY(!p.cabeceras.value("user-agent").isEmpty());
    }

    void fotoQueFallaDejaLaInicial_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("no existe") << QStringLiteral("/no-existe.png");
        QTest::newRow("no es imagen") << QStringLiteral("/rota.png");
    }
    void fotoQueFallaDejaLaInicial()
    {
        QFETCH(QString, ruta);
        QWidget fondo;
        Avatar a(url(ruta), 40, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        a.resize(a.sizeHint());
        const QUrl direccion(url(ruta));
        // The load must already be under way when the constructor returns; otherwise the wait
        // below could succeed before anything was asked.
        QVERIFY(m_cargador->cargando(direccion));
        QTRY_VERIFY(!m_cargador->cargando(direccion));
        QCOMPARE(m_servicio.recibidasEn(ruta).size(), 1);
        QVERIFY(!a.muestraFoto());
        QVERIFY(pixelesDeTinta(pintado(a)) > 0);
        // A failed address is not asked again straight away, however many avatars show it.
        Avatar b(url(ruta), 40, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        // The count is already 1, so the comparison below would pass at once. The pause gives a
        // second request time to arrive.
        QTest::qWait(100);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta).size(), 1);
    }

    void direccionNoValida_data()
    {
        QTest::addColumn<std::optional<QString>>("direccion");
        QTest::newRow("ninguna") << std::optional<QString>();
        QTest::newRow("vacia") << std::optional<QString>(QString());
        QTest::newRow("sin esquema") << std::optional<QString>(QStringLiteral("foto.png"));
        // The bracket of the IPv6 host is never closed, so this does not parse as a valid URL.
        QTest::newRow("mal formada") << std::optional<QString>(QStringLiteral("http://[::1"));
    }
    void direccionNoValida()
    {
        QFETCH(std::optional<QString>, direccion);
        QWidget fondo;
        Avatar a(direccion, 30, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        // Nothing should happen here, so there is no event to wait for, only a short time in which
        // a wrong request would show up.
        QTest::qWait(50);
        QVERIFY(!a.muestraFoto());
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // Picture addresses come from the service: a local file or an inline picture is never read.
    void soloImagenesDeLaWeb_data()
    {
        QTest::addColumn<QString>("direccion");
        // The marks are filled in by the test itself: data functions run before init(), when there
        // is no temporary folder yet.
        QTest::newRow("archivo") << "file://<foto>";
        QTest::newRow("data") << "data:image/png;base64,<base64>";
        QTest::newRow("otro esquema") << "ftp://127.0.0.1/foto.png";
    }
    void soloImagenesDeLaWeb()
    {
        QFETCH(QString, direccion);
        const QString foto = m_hogar->en(QStringLiteral("foto.png"));
        QFile f(foto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A real, readable picture, so that a missing photo can only mean the address was refused.
        f.write(pngAncho());
        f.close();
        direccion.replace(QStringLiteral("<foto>"), foto)
            .replace(QStringLiteral("<base64>"), QString::fromLatin1(pngAncho().toBase64()));
        QWidget fondo;
        Avatar a(direccion, 30, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        QTest::qWait(200);
        QVERIFY(!a.muestraFoto());
        QVERIFY(!m_cargador->enMemoria(QUrl(direccion)));
    }

    // Rows that show the same address fetch it once; later ones take it from memory at once.
    void unaSolaPeticionPorDireccion()
    {
        QWidget fondo;
        const QString u = url(QStringLiteral("/otra.png"));
        Avatar a(u, 30, QString(), &fondo, m_cargador.get());
        // Created before the event loop has run, so the first answer cannot have arrived and both
        // avatars must share one request. The sizes differ, which must not matter.
        Avatar b(u, 44, QString(), &fondo, m_cargador.get());
        QTRY_VERIFY(a.muestraFoto() && b.muestraFoto());
        QCOMPARE(m_servicio.recibidasEn(QStringLiteral("/otra.png")).size(), 1);
        Avatar c(u, 22, QString(), &fondo, m_cargador.get());
        // Checked without waiting: the photo has to be there as soon as the constructor returns.
        QVERIFY(c.muestraFoto());
        QCOMPARE(m_servicio.recibidasEn(QStringLiteral("/otra.png")).size(), 1);
    }

    // A later run (a new loader on the same folder) finds the picture on disk.
    void copiaEnDisco()
    {
        const QString u = url(QStringLiteral("/ancha.png"));
        {
            QWidget fondo;
            Avatar a(u, 30, QString(), &fondo, m_cargador.get());
            QTRY_VERIFY(a.muestraFoto());
        }
        QCOMPARE(m_servicio.recibidasEn(QStringLiteral("/ancha.png")).size(), 1);
        // This loader shares the folder but not the memory of the first, so an unchanged request
        // count means the picture came from disk. It is declared before the avatar that uses it
        // and so outlives it.
        CargadorImagenes otro(m_hogar->en(QStringLiteral("cache")));
        QWidget fondo;
        Avatar b(u, 30, QString(), &fondo, &otro);
        QTRY_VERIFY(b.muestraFoto());
        QCOMPARE(m_servicio.recibidasEn(QStringLiteral("/ancha.png")).size(), 1);
    }

    void cambiaDeDireccion()
    {
        QWidget fondo;
        Avatar a(url(QStringLiteral("/ancha.png")), 30, QStringLiteral("Dj Nova"), &fondo, m_cargador.get());
        QTRY_VERIFY(a.muestraFoto());
        // Removing the address drops the photo at once, and setting it again brings it back with
        // no wait, as the loader still has it in memory.
        a.setUrl(std::nullopt);
        QVERIFY(!a.muestraFoto());
        a.setUrl(url(QStringLiteral("/ancha.png")));
        QVERIFY(a.muestraFoto());
    }

    void captura()
    {
        QWidget fila;
        fila.setAutoFillBackground(true);
        auto* l = new QHBoxLayout(&fila);
        l->setContentsMargins(12, 12, 12, 12);
        l->setSpacing(12);
        QList<Avatar*> fotos;
        // Each size gets three avatars: initial only, neither name nor photo, and photo.
        for (const qreal lado : {22.0, 30.0, 44.0, 88.0}) {
            l->addWidget(new Avatar(std::nullopt, lado, QStringLiteral("Dj Nova"), &fila, m_cargador.get()),
                         0, Qt::AlignVCenter);
            l->addWidget(new Avatar(std::nullopt, lado, QString(), &fila, m_cargador.get()), 0, Qt::AlignVCenter);
            fotos << new Avatar(url(QStringLiteral("/ancha.png")), lado, QStringLiteral("Dj Nova"), &fila,
                                m_cargador.get());
            l->addWidget(fotos.last(), 0, Qt::AlignVCenter);
        }
        fila.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fila));
        // Photos arrive later than the window, and a capture taken too soon would show initials in
        // their place.
        for (Avatar* a : fotos)
            QTRY_VERIFY(a->muestraFoto());
        // The qualifier is needed: inside this class the bare name means this test method.
        prueba::captura(fila, QStringLiteral("avatar.png"));
    }
};

VRLN_TEST_MAIN(TstAvatar)
#include "tst_avatar.moc"
