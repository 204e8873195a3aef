/*
 * Checks how the program chooses, stores and applies its language, and how texts are looked up and
 * filled in. An Idioma reads the saved setting and the system's language when constructed, and
 * from then on its code decides what L() and LTexto() return, what the default locale is and when
 * a ConIdioma rebuilds its view. That language is shared by the whole process, so tests that
 * switch to English go back to Spanish, and cleanup() does so again. Settings and environment
 * variables have to be in place before the model is made.
 */
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/vistas/hojaidioma.h"
#include "base/programa.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "ui/apariencia.h"
#include "ui/conidioma.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstIdioma : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // Only the settings store: each test makes the language model it looks at.
    std::unique_ptr<Programa> m_programa;

    // Makes LANG decide the system's language. The three variables removed first take precedence
    // over it, so one inherited from the machine running the tests would win.
    static void sistema(const char* lang)
    {
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", lang);
    }
    // Reads through a fresh QSettings each time; a key that was never written gives an invalid
    // QVariant, which the tests use to mean "not stored".
    static QVariant ajuste(const QString& clave) { return QSettings().value(clave); }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    // Sets up a new home and store for each test, with a Spanish system by default. A test that
    // needs another system calls sistema() again before making its model.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_programa = std::make_unique<Programa>();
        m_programa->crear<Preferencias>();
        sistema("es_PR.UTF-8");
    }
    void cleanup()
    {
        // Back to Spanish for the next test.
        QSettings().setValue(QStringLiteral("idioma"), QStringLiteral("es"));
        // Making a model is enough to put its language in force, so the setting has to be written
        // before this line.
        Idioma restaurar;
        m_programa.reset();
        m_hogar.reset();
    }

    void insertarEnOrdenYPorPosicion_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("texto") << "DJ · %@" << QStringList{u"Uno"_s} << "DJ · Uno";
        QTest::newRow("en orden") << "%@ tiene %lld temas" << QStringList{u"Lista"_s, u"12"_s} << "Lista tiene 12 temas";
        // A numbered marker picks its value by position, counting from 1: %2$lld takes "12" and
        // %1$@ takes "Lista", whatever their order in the text.
        QTest::newRow("por posicion") << "%2$lld temas en %1$@" << QStringList{u"Lista"_s, u"12"_s} << "12 temas en Lista";
        // A percent sign that starts no marker is ordinary text and stays.
        QTest::newRow("porcentaje suelto") << "Tamaño: %lld %" << QStringList{u"110"_s} << "Tamaño: 110 %";
        // A marker left without a value stays in the text as written.
        QTest::newRow("faltan valores") << "%@ y %@" << QStringList{u"a"_s} << "a y %@";
        // Inserted values are not searched for markers: the "%@" put in first stays as it is, and
        // "b" goes to the second marker of the template.
        QTest::newRow("valor con marcador") << "%@ y %@" << QStringList{u"%@"_s, u"b"_s} << "%@ y b";
    }
    void insertarEnOrdenYPorPosicion()
    {
        QFETCH(QString, plantilla);
        QFETCH(QStringList, valores);
        QFETCH(QString, esperado);
        QCOMPARE(idioma::insertar(plantilla, valores), esperado);
    }

    // Words that read one way in Spanish and another in English: the delete confirmations' "Borrar"
    // deletes (the search field's clears, under its own wording); counts agree in number.
    void inglesDeTextosSueltos_data()
    {
        // In these rows n is the count passed to L(), and -1 means the text is looked up without
        // one.
        QTest::addColumn<QString>("espanol");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("ingles");
        QTest::newRow("borrar al confirmar") << QStringLiteral("Borrar") << -1 << QStringLiteral("Delete");
        QTest::newRow("borrar la búsqueda") << QStringLiteral("Borrar la búsqueda") << -1 << QStringLiteral("Clear the search");
        QTest::newRow("un nuevo") << QStringLiteral("1 nuevo") << -1 << QStringLiteral("1 new");
        QTest::newRow("nuevos") << QStringLiteral("%lld nuevos") << 3 << QStringLiteral("3 new");
        QTest::newRow("una canción") << QStringLiteral("1 canción") << -1 << QStringLiteral("1 song");
        QTest::newRow("una pista") << QStringLiteral("1 pista") << -1 << QStringLiteral("1 track");
        QTest::newRow("añadir no baja")
            << QStringLiteral("Clic derecho o «…» en cualquier canción → «Añadir a playlist», o arrástrala aquí o a la "
                              "playlist en la barra lateral. Añadir no baja nada.")
            << -1
            << QStringLiteral("Right-click or “…” on any song → “Add to playlist”, or drag it here or onto the playlist "
                              "in the sidebar. Adding a song doesn't download it.");
    }

    // English that says what the Spanish says where two lines sit together: whose turn it is above
    // who comes next, one wording for a tip by ATH Móvil, what the meter counts, sentence case.
    void inglesClaro_data()
    {
        QTest::addColumn<QString>("espanol");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("ingles");
        // Keeps the rows short: texts are written as plain literals and turned into QString from
        // UTF-8 here, accents and dashes included.
        const auto fila = [](const char* nombre, const char* es, QStringList valores, const char* en) {
            QTest::newRow(nombre) << QString::fromUtf8(es) << valores << QString::fromUtf8(en);
        };
        fila("le toca", "Le toca a: %@", {QStringLiteral("Rosa")}, "It's Rosa's turn");
        fila("próximo", "Próximo: %@ — %@", {QStringLiteral("Javier"), QStringLiteral("Fuego Lento")},
             "Next: Javier — Fuego Lento");
        fila("ath en la fila", "%@ por ATH Móvil · %@", {QStringLiteral("$20"), QStringLiteral("Rosa")},
             "$20 via ATH Móvil · Rosa");
        fila("ath sin verificar", "por ATH Móvil · ¿te llegó?", {}, "via ATH Móvil · did it arrive?");
        fila("ath vencida", "por ATH Móvil · ¿te llegó? (sin verificar: no cuenta)", {},
             "via ATH Móvil · did it arrive? (not verified: does not count)");
        fila("con tope", "%lld de %lld con límite", {QStringLiteral("8"), QStringLiteral("10")}, "8 of 10 capped downloads");
        // This row and the next share one Spanish key; only the count, 12 or 1, selects
        // "downloads" or "download".
        fila("sin tope", "%lld sin límite", {QStringLiteral("12")}, "12 uncapped downloads");
        fila("sin tope, una", "%lld sin límite", {QStringLiteral("1")}, "1 uncapped download");
        fila("cerrar sesión", "Cerrar sesión", {}, "Sign out");
        fila("versión disponible", "Versión %@ disponible", {QStringLiteral("9.9.9")}, "Version 9.9.9 available");
    }
    // Translates the template first and inserts the values afterwards, since the table is looked
    // up by the text with its markers still in it.
    void inglesClaro()
    {
        QFETCH(QString, espanol);
        QFETCH(QStringList, valores);
        QFETCH(QString, ingles);
        Idioma i;
        i.setCodigo(QStringLiteral("en"));
        const QByteArray clave = espanol.toUtf8();
        // A count picks the form; numbers go in as the program writes them.
        int n = -1;
        // The first value that is a whole number becomes the count: "8" and "10" give 8. "$20",
        // "Rosa" and "9.9.9" do not convert, so n stays at -1.
        for (const QString& v : std::as_const(valores)) {
            bool numero = false;
            const int valor = v.toInt(&numero);
            if (numero) {
                n = valor;
                break;
            }
        }
        const QString visto = valores.isEmpty() ? L(clave.constData())
                                                : idioma::insertar(idioma::traducir(clave.constData(), n), valores);
        // Back to Spanish before comparing, because a failed QCOMPARE leaves the function at once.
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(visto, ingles);
    }
    void inglesDeTextosSueltos()
    {
        QFETCH(QString, espanol);
        QFETCH(int, n);
        QFETCH(QString, ingles);
        Idioma i;
        i.setCodigo(QStringLiteral("en"));
        // Holds the bytes for as long as the pointers handed to L() are in use.
        const QByteArray clave = espanol.toUtf8();
        // A count of 0 or more goes to L() as an argument, which both selects the form and fills
        // in the marker.
        const QString visto = n < 0 ? L(clave.constData()) : L(clave.constData(), n);
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(visto, ingles);
    }

    // The same calls are made in Spanish, in English and in Spanish again, with one model alive
    // throughout, so a change has to take effect at once and be fully undone.
    void busquedaEnCadaIdioma()
    {
        Idioma i;
        QCOMPARE(L("Salir de %@", QStringLiteral("Vireluna")), QStringLiteral("Salir de Vireluna"));
        // The Spanish text is itself the key, so one without an entry still comes out with its
        // value inserted.
        QCOMPARE(L("Texto que no está en la tabla %lld", 3), QStringLiteral("Texto que no está en la tabla 3"));
        i.setCodigo(QStringLiteral("en"));
        QCOMPARE(Idioma::codigoActual(), QStringLiteral("en"));
        QCOMPARE(L("Salir de %@", QStringLiteral("Vireluna")), QStringLiteral("Quit Vireluna"));
        // The English wording is the same for 1 and 90, so the count must not upset a text that
        // has no separate singular.
        QCOMPARE(L("El servidor de Vireluna está ocupado. Vuelvo a intentar en %lld s.", 1),
                 QStringLiteral("The Vireluna server is busy. Trying again in 1 s."));
        QCOMPARE(L("El servidor de Vireluna está ocupado. Vuelvo a intentar en %lld s.", 90),
                 QStringLiteral("The Vireluna server is busy. Trying again in 90 s."));
        // No English entry: the Spanish wording with the values in it.
        QCOMPARE(L("DJ · %@", QStringLiteral("Uno")), QStringLiteral("DJ · Uno"));
        // LTexto() takes a text that is already a QString, such as one known only at run time. One
        // without a translation comes back unchanged, as the genre name below does.
        QCOMPARE(LTexto(QStringLiteral("Sin internet · usando tus playlists guardadas")),
                 QStringLiteral("No internet · using your saved playlists"));
        QCOMPARE(LTexto(QStringLiteral("Reggaetón")), QStringLiteral("Reggaetón"));
        // The default locale follows the language too, each code with one fixed region: en gives
        // en_US and es gives es_PR.
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(L("Salir de %@", QStringLiteral("Vireluna")), QStringLiteral("Salir de Vireluna"));
        QCOMPARE(QLocale().name(), QStringLiteral("es_PR"));
    }

    // A valid saved code wins over the system. With nothing saved the program starts in Spanish,
    // and of these systems only the English one leads to the question.
    void arranque_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<QVariant>("appleLanguages");
        // An invalid QVariant: in the "guardado" column nothing is saved beforehand, and in
        // "appleLanguages" no list is expected to be checked.
        const QVariant nada;
        const QVariant listaEs = QStringList{QStringLiteral("es")};
        QTest::newRow("sistema en espanol") << QByteArray("es_PR.UTF-8") << nada << "es" << false << listaEs;
        QTest::newRow("espanol regional") << QByteArray("es_MX.UTF-8") << nada << "es" << false << listaEs;
        // Until the question is answered the program runs in Spanish and leaves AppleLanguages
        // unwritten.
        QTest::newRow("sistema en ingles") << QByteArray("en_US.UTF-8") << nada << "es" << true << nada;
        QTest::newRow("sin idioma del sistema") << QByteArray("C") << nada << "es" << false << listaEs;
        // The German system plays no part here, because the saved code is one the program knows.
        QTest::newRow("guardado en") << QByteArray("de_DE.UTF-8") << QVariant(QStringLiteral("en")) << "en" << false
                                     << QVariant(QStringList{QStringLiteral("en")});
        // An unknown saved code falls back to Spanish, but it still counts as saved: no question
        // is asked even though the system is in English.
        QTest::newRow("guardado invalido") << QByteArray("en_US.UTF-8") << QVariant(QStringLiteral("fr")) << "es"
                                           << false << listaEs;
    }
    void arranque()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QVariant, guardado);
        QFETCH(QString, codigo);
        QFETCH(bool, pregunta);
        QFETCH(QVariant, appleLanguages);
        sistema(lang.constData());
        // Saved before the model is made, as it would be by an earlier run. Rows without a saved
        // value leave the key absent.
        if (guardado.isValid())
            QSettings().setValue(QStringLiteral("idioma"), guardado);
        Idioma i;
        QCOMPARE(i.codigo(), codigo);
        QCOMPARE(i.preguntar(), pregunta);
        // A language taken at startup, saved or not, is never a pending change; only a later
        // choice can make one.
        QVERIFY(!i.cambioPendiente());
        QCOMPARE(Idioma::codigoActual(), codigo);
        // The stored value stays as it was, even when it is not a language of the program.
        QCOMPARE(ajuste(QStringLiteral("idioma")), guardado);
        // "es_PR" as the system's first language is not exactly "es": written. The plain
        // Spanish system writes it too; "nothing" rows assert only that nothing was written.
        if (appleLanguages.isValid())
            QCOMPARE(ajuste(QStringLiteral("AppleLanguages")).toStringList(), appleLanguages.toStringList());
        else if (pregunta)
            QVERIFY(!QSettings().contains(QStringLiteral("AppleLanguages")));
    }

    // Only the first entry of the list matters: it is already "es", so the "en" behind it is kept
    // and the list is not rewritten.
    void aplicarNoEscribeSiYaEmpiezaIgual()
    {
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("es"), QStringLiteral("en")});
        QSettings().setValue(QStringLiteral("idioma"), QStringLiteral("es"));
        Idioma i;
        QCOMPARE(ajuste(QStringLiteral("AppleLanguages")).toStringList(),
                 (QStringList{QStringLiteral("es"), QStringLiteral("en")}));
    }

    // Choosing the language already in force does nothing: no signal and no saved value. A real
    // change writes both settings and leaves a change pending.
    void reglaDeCambio()
    {
        Idioma i;
        QSignalSpy cambios(&i, &Idioma::codigoChanged);
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(cambios.size(), 0);
        QVERIFY(!ajuste(QStringLiteral("idioma")).isValid());
        i.setCodigo(QStringLiteral("en"));
        QCOMPARE(ajuste(QStringLiteral("idioma")).toString(), QStringLiteral("en"));
        QCOMPARE(ajuste(QStringLiteral("AppleLanguages")).toStringList(), QStringList{QStringLiteral("en")});
        QVERIFY(i.cambioPendiente());
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(ajuste(QStringLiteral("idioma")).toString(), QStringLiteral("es"));
        // Going back to the starting language does not clear the pending mark.
        QVERIFY(i.cambioPendiente());
        // One signal for the change to English and one for the return; the first call, which
        // changed nothing, adds none.
        QCOMPARE(cambios.size(), 2);
        // The choice survives a restart.
        i.setCodigo(QStringLiteral("en"));
        // A second model reads the stored settings as the next run would. It starts directly in
        // English, so nothing is pending for it.
        Idioma siguiente;
        QCOMPARE(siguiente.codigo(), QStringLiteral("en"));
        QVERIFY(!siguiente.cambioPendiente());
    }

    void escogerEnLaPrimeraPregunta_data()
    {
        QTest::addColumn<QString>("eleccion");
        QTest::addColumn<bool>("pendiente");
        QTest::newRow("ingles") << "en" << true;
        QTest::newRow("espanol") << "es" << false;
    }
    // Any answer settles the question and is saved, even "es", which was already in force. The
    // change is pending only if the answer differs from the language the program started in.
    void escogerEnLaPrimeraPregunta()
    {
        QFETCH(QString, eleccion);
        QFETCH(bool, pendiente);
        // Any English region brings up the question, not just en_US.
        sistema("en_GB.UTF-8");
        Idioma i;
        QVERIFY(i.preguntar());
        QCOMPARE(Idioma::sugerido(), QStringLiteral("en"));
        i.escoger(eleccion);
        QVERIFY(!i.preguntar());
        QCOMPARE(i.codigo(), eleccion);
        QCOMPARE(ajuste(QStringLiteral("idioma")).toString(), eleccion);
        QCOMPARE(ajuste(QStringLiteral("AppleLanguages")).toStringList(), QStringList{eleccion});
        QCOMPARE(i.cambioPendiente(), pendiente);
    }

    // The wrapper calls its builder once when constructed and again when the code changes, so
    // texts fetched with L() inside the builder come out in the new language.
    void conIdiomaReconstruyeAlCambiar()
    {
        Idioma i;
        int construidas = 0;
        ConIdioma envoltura(
            [&construidas] {
                ++construidas;
                auto* l = new QLabel(L("Salir de %@", QStringLiteral("Vireluna")));
                l->setObjectName(QStringLiteral("etiqueta"));
                return l;
            },
            i);
        QCOMPARE(construidas, 1);
        QCOMPARE(envoltura.findChild<QLabel*>(QStringLiteral("etiqueta"))->text(), QStringLiteral("Salir de Vireluna"));
        QCOMPARE(envoltura.vista()->locale().name(), QStringLiteral("es_PR"));
        i.setCodigo(QStringLiteral("en"));
        QCOMPARE(construidas, 2);
        // Checked with no turn of the event loop in between: the old label must already be out of
        // the tree, or the search by name below could find it.
        QCOMPARE(envoltura.findChildren<QLabel*>().size(), 1);
        QCOMPARE(envoltura.findChild<QLabel*>(QStringLiteral("etiqueta"))->text(), QStringLiteral("Quit Vireluna"));
        // The rebuilt view gets the new locale as well, not only new texts.
        QCOMPARE(envoltura.vista()->locale().name(), QStringLiteral("en_US"));
    }

    // The system is in English, so the English button is the default one and Return picks it. That
    // choice answers the question, sets the code and hides the sheet.
    void hojaDePrimeraVez()
    {
        sistema("en_US.UTF-8");
        Idioma i;
        HojaIdioma hoja(i);
        hoja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hoja));
        auto* en = hoja.findChild<QPushButton*>(QStringLiteral("idioma_en"));
        auto* es = hoja.findChild<QPushButton*>(QStringLiteral("idioma_es"));
        QVERIFY(en && es);
        QVERIFY(en->isDefault());
        QVERIFY(!es->isDefault());
        prueba::captura(hoja, QStringLiteral("hoja-idioma.png"));
        // Escape does not close it; only a choice does.
        QTest::keyClick(&hoja, Qt::Key_Escape);
        QVERIFY(hoja.isVisible());
        QTest::keyClick(&hoja, Qt::Key_Return);
        QVERIFY(!i.preguntar());
        QCOMPARE(i.codigo(), QStringLiteral("en"));
        QVERIFY(!hoja.isVisible());
    }
};

VRLN_TEST_MAIN(TstIdioma)
#include "tst_idioma.moc"
