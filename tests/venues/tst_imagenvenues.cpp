/*
 * Uploads small files written to a temporary home through the venue model, and compares the bytes
 * the fake service receives with the form expected. archivo makes the file, subir runs the upload
 * to its end, and subidas lists the uploads that arrived. The result is the image's address, or
 * nothing when the upload fails or is not tried. A failure the DJ should know about also leaves
 * one notice, while an unreadable path or a missing session leaves none.
 */
#include "banco_venues.h"

#include "app/perfil.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/notas.h"
#include "support/paneles_falsos.h"
#include "ui/paneles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Makes the type known to Qt's meta-type system. The macro has to stand outside any namespace, so
// it comes before the unnamed one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// UTF-8, so that accented file names and notices are compared as written.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

// The program's one image upload against the fake service: the exact form, the file's name and
// type, the size limit checked before anything is read or sent, and the service's answers.
class TstImagenVenues : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;

    // Returns the path, or an empty string if the file cannot be created. nombreYTipo checks for
    // that, because its names have quotes and line breaks that some file systems refuse.
    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString carpeta = m_hogar->en(s("imagenes"));
        QDir().mkpath(carpeta);
        const QString ruta = carpeta + u'/' + nombre;
        // The file is closed, and its data written out, when f leaves scope on return, so the
        // upload reads it whole.
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(datos);
        return ruta;
    }
    std::optional<QString> subir(const QString& ruta)
    {
        // Two levels of optional: the outer one is empty if the upload did not end within 20
        // seconds, the inner one if it ended without an address. A timeout becomes a text of its
        // own, so tests that expect nothing do not take it for a plain failure.
        const auto r = prueba::terminar(m_b->venues.subirImagen(ruta), 20'000);
        return r ? *r : std::optional<QString>(s("(sin terminar)"));
    }
    QList<PeticionRecibida> subidas() const { return m_perfiles->acciones(s("imagen")); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init() { QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b)); }
    void cleanup()
    {
        // An upload still running uses the bench, so all 4 shared turns must be free before it is
        // destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Reset in the opposite order to the one they were built in: the bench first, then the
        // venue routes, then the request routes they rest on.
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The form of a 3-byte file, byte for byte.
    void cuerpoExacto()
    {
        NotasVistas notas(m_b->avisos());
        // The content ends in a line break of its own, which must arrive as data in addition to
        // the one that comes before the closing boundary.
        const QString ruta = archivo(s("logo.png"), QByteArrayLiteral("a\r\n"));
        QCOMPARE(subir(ruta), std::optional<QString>(m_perfiles->urlImagen));
        QCOMPARE(subidas().size(), 1);
        const PeticionRecibida p = subidas().constFirst();
        QCOMPARE(p.metodo, s("POST"));
        // The token is the only thing in the address; everything else goes in the body.
        QCOMPARE(p.consulta.queryItems().size(), 1);
        QCOMPARE(p.consulta.queryItemValue(s("access_token")), s("a"));
        QCOMPARE(QString::fromUtf8(p.cabeceras.value("user-agent")), UA());
        // The boundary is "VRLN-" and a UUID in upper-case hex with no braces. The anchors also
        // rule out quotes or further parameters after it.
        static const QRegularExpression forma(s(
            "^multipart/form-data; boundary=(VRLN-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
        const auto coincide = forma.match(QString::fromLatin1(p.cabeceras.value("content-type")));
        QVERIFY2(coincide.hasMatch(), p.cabeceras.value("content-type").constData());
        // The boundary is taken from the header the service received, and the expected body is
        // built with it, so header and body must agree.
        const QByteArray b = coincide.captured(1).toLatin1();
        // Two parts in a fixed order, the field v with 1 and then the file, closed by the boundary
        // with two more dashes and a last line break.
        const QByteArray esperado = "--" + b + "\r\n" + "Content-Disposition: form-data; name=\"v\"\r\n" + "\r\n"
                                    + "1\r\n" + "--" + b + "\r\n"
                                    + "Content-Disposition: form-data; name=\"file\"; filename=\"logo.png\"\r\n"
                                    + "Content-Type: image/png\r\n" + "\r\n" + "a\r\n" + "\r\n--" + b + "--\r\n";
        QCOMPARE(p.cuerpo, esperado);
        QVERIFY(notas.avisos.isEmpty());
    }

    // As the venue screens, the DJ card and the DJ profile upload: the chooser with the caller's
    // message and the one image filter, then the file chosen.
    void elegirYSubir()
    {
        PanelesFalsos paneles;
        // The path the fake chooser will give back, as if the user had picked that file.
        paneles.respuesta = archivo(s("logo.webp"), QByteArrayLiteral("RIFF"));
        const auto ruta = Paneles::actual().imagen(nullptr, s("Escoge el logo de «Bar Luna»"));
        QCOMPARE(paneles.preguntas, (QStringList{s("Escoge el logo de «Bar Luna»"), Paneles::filtroImagenes()}));
        // Each extension is wanted in both cases, since matching a pattern to a file name can
        // depend on case.
        for (const char* patron : {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.PNG", "*.JPG", "*.JPEG", "*.WEBP"})
            QVERIFY2(Paneles::filtroImagenes().contains(QLatin1String(patron)), patron);
        QVERIFY(ruta);
        QCOMPARE(subir(*ruta), std::optional<QString>(m_perfiles->urlImagen));
        // Four bytes are not a whole image, yet they go out as image/webp: the type comes from the
        // extension and the content is not inspected.
        QVERIFY(subidas().constFirst().cuerpo.contains("Content-Type: image/webp\r\n\r\nRIFF\r\n"));
        // Cancelled: nothing to upload.
        paneles.respuesta.reset();
        QVERIFY(!Paneles::actual().imagen(nullptr, s("Otra")));
    }

    void nombreYTipo_data()
    {
        // The type follows the extension in either case, with jpg and jpeg both giving image/jpeg.
        // In the name, quotes and control characters are removed and spaces stay: mi "bar"
        // logo.png becomes mi bar logo.png.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("enCabecera");
        QTest::addColumn<QByteArray>("tipo");
        QTest::newRow("comillas fuera, espacios no") << s("mi \"bar\" logo.png") << QByteArray("mi bar logo.png")
                                                     << QByteArray("image/png");
        QTest::newRow("JPG") << s("FOTO.JPG") << QByteArray("FOTO.JPG") << QByteArray("image/jpeg");
        QTest::newRow("WEBP") << s("x.WEBP") << QByteArray("x.WEBP") << QByteArray("image/webp");
        QTest::newRow("jpeg") << s("x.jpeg") << QByteArray("x.jpeg") << QByteArray("image/jpeg");
        // A line break (legal in a Linux name) would start a header of its own.
        QTest::newRow("salto de línea") << s("x\r\nContent-Type: text-html.png") << QByteArray("xContent-Type: text-html.png")
                                        << QByteArray("image/png");
        QTest::newRow("tabulador") << s("a\tb.png") << QByteArray("ab.png") << QByteArray("image/png");
        // Accented letters are neither dropped nor escaped: they go in the header as their UTF-8
        // bytes.
        QTest::newRow("acentos") << s("Niño ñandú.png") << s("Niño ñandú.png").toUtf8() << QByteArray("image/png");
    }
    void nombreYTipo()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, enCabecera);
        QFETCH(QByteArray, tipo);
        const QString ruta = archivo(nombre, QByteArrayLiteral("xyz"));
        QVERIFY(!ruta.isEmpty());
        QCOMPARE(subir(ruta), std::optional<QString>(m_perfiles->urlImagen));
        const QByteArray cuerpo = subidas().constLast().cuerpo;
        // Joins name, type and content in one run of bytes, so nothing may come between them, such
        // as a header slipped in by the name.
        const QByteArray parte = "; filename=\"" + enCabecera + "\"\r\nContent-Type: " + tipo + "\r\n\r\nxyz\r\n";
        QVERIFY2(cuerpo.contains(parte), cuerpo.constData());
        // The rule is the venue upload's own: the profile photo keeps its escaping.
        const QByteArray dePerfil = "filename=\"" + Perfil::nombreEnCabecera(nombre) + '"';
        QVERIFY(Perfil::cuerpoMultiparte("B", nombre, "xyz").contains(dePerfil));
    }

    void tamano_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("sube");
        // 4 MB here is 4 × 1024 × 1024 = 4,194,304 bytes, and the limit itself is allowed: the
        // first size refused is one byte more.
        QTest::newRow("exactamente 4 MB") << qint64(4'194'304) << true;
        QTest::newRow("un byte más") << qint64(4'194'305) << false;
    }
    void tamano()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, sube);
        NotasVistas notas(m_b->avisos());
        QByteArray datos(bytes, 'x');
        // A last byte unlike the rest lets the comparison at the end notice a tail that is lost or
        // replaced.
        datos[bytes - 1] = 'z';
        const QString ruta = archivo(s("grande.jpg"), datos);
        const std::optional<QString> r = subir(ruta);
        if (!sube) {
            QCOMPARE(r, std::optional<QString>());
            QCOMPARE(notas.avisos, QStringList{s("La imagen es muy grande (máximo 4 MB).")});
            // The refusal should come before any request, so a wrong one gets 100 ms to show up.
            QTest::qWait(100);
            QVERIFY(subidas().isEmpty());
            return;
        }
        QCOMPARE(r, std::optional<QString>(m_perfiles->urlImagen));
        QVERIFY(notas.avisos.isEmpty());
        const QByteArray cuerpo = subidas().constFirst().cuerpo;
        // The text searched for is 28 bytes long: 14 for the header name with its colon and space,
        // 10 for image/jpeg and 4 for the two line breaks. The file starts right after it.
        const qsizetype inicio = cuerpo.indexOf("Content-Type: image/jpeg\r\n\r\n") + 28;
        // Searches from the end for the closing boundary. The line break before it belongs to the
        // form, so it is not counted as part of the file.
        const qsizetype fin = cuerpo.lastIndexOf("\r\n--VRLN-");
        QCOMPARE(fin - inicio, bytes);
        QVERIFY(cuerpo.mid(inicio, fin - inicio) == datos);
    }

    void respuestas_data()
    {
        // The service's message is shown if the reply has one, with a 200 as well as with a 413;
        // otherwise the general text is used. An address that is not text, such as 5, counts as no
        // address.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("200 sin url, con mensaje") << 200 << QByteArray(R"({"message":"Formato raro."})") << s("Formato raro.");
        QTest::newRow("200 sin url") << 200 << QByteArray("{}") << s("No se pudo subir la imagen.");
        QTest::newRow("200 con url que no es texto") << 200 << QByteArray(R"({"url":5})") << s("No se pudo subir la imagen.");
        QTest::newRow("413 con mensaje") << 413 << QByteArray(R"({"message":"Muy pesada."})") << s("Muy pesada.");
        QTest::newRow("500 sin json") << 500 << QByteArray("<html>") << s("No se pudo subir la imagen.");
        QTest::newRow("sin red") << 0 << QByteArray() << s("No se pudo subir la imagen.");
    }
    void respuestas()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, aviso);
        NotasVistas notas(m_b->avisos());
        m_perfiles->codigoDe.insert(s("imagen"), codigo);
        m_perfiles->cuerpoDe.insert(s("imagen"), cuerpo);
        QCOMPARE(subir(archivo(s("a.png"), "png")), std::optional<QString>());
        // Compares the whole list, so a failure must leave exactly one notice and not repeat it.
        QCOMPARE(notas.avisos, QStringList{aviso});
    }

    // Nothing chosen that can be read, or nobody signed in: nothing sent, nothing said.
    void callado_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("no existe") << false << true;
        QTest::newRow("una carpeta") << true << true;
        QTest::newRow("sin sesión") << true << false;
    }
    void callado()
    {
        QFETCH(bool, existe);
        QFETCH(bool, dentro);
        NotasVistas notas(m_b->avisos());
        if (!dentro) {
            m_b->k.b.cuenta.salir();
            // Signing out may take a moment, and the upload must not start while the account still
            // counts as signed in.
            QTRY_VERIFY(!m_b->k.b.cuenta.dentro());
        }
        QString ruta = m_hogar->en(s("no-existe.png"));
        // The signed-in row uses a folder, which exists but cannot be read as a file. The
        // signed-out row uses a real image, so only the missing session can explain that nothing
        // is sent.
        if (existe)
            ruta = dentro ? m_hogar->ruta() : archivo(s("a.png"), "png");
        QCOMPARE(subir(ruta), std::optional<QString>());
        QVERIFY(notas.avisos.isEmpty());
        QTest::qWait(100);
        QVERIFY(subidas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstImagenVenues)
#include "tst_imagenvenues.moc"
