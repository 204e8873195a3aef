/*
 * Opens a settings dialog on a model filled directly, edits its fields and checks what a save
 * posts to a local HTTP service and what the reply changes. init() gives the model and the service
 * the same settings, and a test that expects another reply sets `m_web->estado` before it saves.
 * Most tests follow one path: forma(), show(), edit, guardar(), then quieto() to wait for the
 * reply. enviada() reads back the settings that were posted. Preferences of this computer and the
 * karaoke mode switch skip that path and take effect at once.
 */
#include "app/claves.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "app/vozkaraoke.h"
#include "banco_peticiones.h"
#include "requests/vistas/vistaconfigpeticiones.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

// Decodes as UTF-8, since the texts compared here hold accents and an ellipsis.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The page's settings as the service holds them before the form opens.
QJsonObject configBase(bool karaoke = true)
{
    // Known starting values that the tests read back: an empty title, amounts 2, 4 and 6, a
    // minimum of 3, an average of 4.5 and the tip mode "primero", which is index 1 of the combo
    // box.
    return QJsonObject{{s("bienvenida"), QString()},   {s("musica"), true},          {s("karaoke"), karaoke},
                       {s("propinas"), true},          {s("paypal"), s("dj@x.com")}, {s("ath"), QString()},
                       {s("montos"), QJsonArray{2, 4, 6}}, {s("propina_modo"), s("primero")},
                       {s("propina_min"), 3},          {s("prom_karaoke"), 4.5},     {s("margen"), 10}};
}

// Wraps settings in a full night, which serves both as the model's state and as the service's
// reply. "errores" is left out when empty, so the default reply looks like a save without remarks.
QJsonObject nocheCon(const QJsonObject& config, bool paypal = false, const QJsonArray& errores = {})
{
    QJsonObject n = SP::noche({});
    n.insert(s("config"), config);
    n.insert(s("paypal_verificado"), paypal);
    if (!errores.isEmpty())
        n.insert(s("errores"), errores);
    return n;
}

// Turns amounts into text so that a failed comparison prints readable lists: 20.5 becomes "20.5"
// and 5.0 becomes "5". An entry that is not a number would show as "0".
QStringList comoTextos(const QJsonArray& a)
{
    QStringList r;
    for (const QJsonValue& v : a)
        r << QString::number(v.toDouble());
    return r;
}

} // namespace

// The request settings form against the fake service: a fresh copy at each opening, what the amounts
// typed save as (read back from the posted "config"), the texts that stop a save, the save under
// way, remarks, karaoke mode after a save, the rows of each tip mode, this computer's switches, and
// a save that outlives its sheet.
class TstVistaConfigPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoPeticiones> m_b;
    KaraokeFalso m_karaoke;

    Peticiones& pet() { return m_b->pet; }
    Preferencias& pref() { return m_b->nucleo.preferencias; }
    // Returns the form unshown. Its fields are filled at each show(), so the model may still be
    // changed after this call.
    std::unique_ptr<VistaConfigPeticiones> forma()
    {
        return std::make_unique<VistaConfigPeticiones>(pet(), pref(), m_b->nucleo.avisos);
    }
    // Finds a widget by object name and type. The name must exist with that type, because callers
    // use the result without testing it for null.
    template <class W>
    static W* de(VistaConfigPeticiones& v, const char* nombre)
    {
        return v.findChild<W*>(QString::fromLatin1(nombre));
    }
    // Types like a user: selecting everything first makes the new text replace the old one.
    static void escribir(VistaConfigPeticiones& v, const char* nombre, const QString& texto)
    {
        QLineEdit* c = de<QLineEdit>(v, nombre);
        c->selectAll();
        QTest::keyClicks(c, texto);
        // An empty text sends no key at all, so the selected content would stay without this.
        if (texto.isEmpty())
            c->clear();
    }
    // The "config" the last save posted.
    QJsonObject enviada() const
    {
        const QList<PeticionRecibida> r = m_web->acciones(s("config"));
        if (r.isEmpty())
            return {};
        // The settings travel as JSON text inside one form field, so they are parsed here a second
        // time. With no save posted the result is an empty object.
        return QJsonDocument::fromJson(r.last().campo(s("config")).toUtf8()).object();
    }
    // Waits for the running save to end. It gives true at once if none was started, so it proves
    // something only after guardar() or a click that began one.
    bool quieto(VistaConfigPeticiones& v) { return QTest::qWaitFor([&v] { return !v.guardando(); }, prueba::kPlazoCuelgue); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        pet().aplicar(nocheCon(configBase()));
        // The service holds the same settings as the model, so an ordinary save comes back with no
        // change and no remarks.
        m_web->estado = nocheCon(configBase());
        m_karaoke = KaraokeFalso();
        // Starts switched off, so a test that finds the mode on knows that the form or the test
        // itself turned it on.
        m_karaoke.encendido = false;
    }
    void cleanup()
    {
        // Holding is switched off before the release, or a later request would be held again and
        // the four slots would never all be free.
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // The link belongs to the model inside the bench, so it is cut before the bench is
        // released.
        pet().karaoke.conectar(nullptr);
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void copiaFresca()
    {
        auto v = forma();
        v->show();
        QCOMPARE(v->size(), QSize(560, 640));
        QCOMPARE(de<QLineEdit>(*v, "monto1")->text(), s("2"));
        QCOMPARE(de<QLineEdit>(*v, "minimo")->text(), s("3"));
        escribir(*v, "bienvenida", s("Noche de salsa"));
        escribir(*v, "monto1", s("99"));
        // Three kinds of edit (a text, an amount and a check box), so that the reopening below
        // covers more than one type of field.
        de<QCheckBox>(*v, "musica")->setChecked(false);
        v->reject();
        // Opened again: the model's settings, not the edits left unsaved.
        v->show();
        QCOMPARE(de<QLineEdit>(*v, "bienvenida")->text(), QString());
        QCOMPARE(de<QLineEdit>(*v, "monto1")->text(), s("2"));
        QVERIFY(de<QCheckBox>(*v, "musica")->isChecked());
        // And what the model holds now, when it changed meanwhile.
        v->reject();
        QJsonObject otra = configBase();
        otra.insert(s("bienvenida"), s("Pídele a {dj}"));
        otra.insert(s("montos"), QJsonArray{1, 12.5, 30});
        // Changed while the form is closed, so only a fill made at the next show() can bring these
        // values in.
        pet().aplicar(nocheCon(otra));
        v->show();
        QCOMPARE(de<QLineEdit>(*v, "bienvenida")->text(), s("Pídele a {dj}"));
        // An amount with cents shows two decimals, 12.5 as "12.50", while a whole one such as 2
        // shows none.
        QCOMPARE(de<QLineEdit>(*v, "monto2")->text(), s("12.50"));
        QCOMPARE(m_web->acciones(s("config")).size(), 0);
    }

    void titulo()
    {
        auto v = forma();
        v->show();
        QCOMPARE(de<QLineEdit>(*v, "bienvenida")->placeholderText(), s("Pídele una canción a DJ …"));
        // The saved title decides, not what the field holds.
        escribir(*v, "bienvenida", s("Algo"));
        QCOMPARE(de<QLineEdit>(*v, "bienvenida")->placeholderText(), s("Pídele una canción a DJ …"));
        v->reject();
        // A saved title that contains "{dj}" makes the example use the same placeholder; with an
        // empty title it names a DJ instead.
        QJsonObject conTitulo = configBase();
        conTitulo.insert(s("bienvenida"), s("Pide, {dj} toca"));
        pet().aplicar(nocheCon(conTitulo));
        v->show();
        QCOMPARE(de<QLineEdit>(*v, "bienvenida")->placeholderText(), s("Pídele una canción a {dj}"));
    }

    // What the amounts accept: a leading "$" or "+", blanks around the number, and a comma or a
    // point for decimals, so "20,5" saves as 20.5. "2,0000" is read as 2 because four digits after
    // the comma cannot be a group of thousands. The minimum takes "$" and the comma as well.
    void montos_data()
    {
        QTest::addColumn<QStringList>("montos");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QStringList>("guardados");
        QTest::addColumn<double>("minimoGuardado");
        QTest::newRow("$, espacios y coma") << QStringList{s("$5"), s(" 10 "), s("20,5")} << s("$7,5")
                                            << QStringList{s("5"), s("10"), s("20.5")} << 7.5;
        QTest::newRow("tabuladores y punto") << QStringList{s("\t1.25"), s("$ 3"), s("+4")} << s("0,75")
                                             << QStringList{s("1.25"), s("3"), s("4")} << 0.75;
        QTest::newRow("coma con dos cifras") << QStringList{s("1,50"), s("2,0000"), s("3")} << s("10")
                                             << QStringList{s("1.5"), s("2"), s("3")} << 10.0;
    }
    void montos()
    {
        QFETCH(QStringList, montos);
        QFETCH(QString, minimo);
        QFETCH(QStringList, guardados);
        QFETCH(double, minimoGuardado);
        auto v = forma();
        v->show();
        // "solo" enables the minimum's row.
        de<QComboBox>(*v, "modo")->setCurrentIndex(2);
        // The fields are named "monto1" to "monto3", hence i + 1. setText() places a tab in the
        // field, where a typed one would move the focus. The temporary byte array lives until the
        // end of the statement, so its pointer is valid for the lookup.
        for (int i = 0; i < 3; ++i)
            de<QLineEdit>(*v, QStringLiteral("monto%1").arg(i + 1).toLatin1().constData())->setText(montos.at(i));
        de<QLineEdit>(*v, "minimo")->setText(minimo);
        v->guardar();
        QVERIFY(quieto(*v));
        const QJsonObject c = enviada();
        QCOMPARE(comoTextos(c.value(s("montos")).toArray()), guardados);
        // Saved as a JSON number, not as the text typed: "$7,5" arrives as 7.5.
        QCOMPARE(c.value(s("propina_min")).toDouble(), minimoGuardado);
        QCOMPARE(c.value(s("propina_modo")).toString(), s("solo"));
    }

    // Texts that must stop a save. Each bad field has its own remark: the three amounts name their
    // position, and the minimum has a separate text that also rules out spaces.
    void noLeidos_data()
    {
        QTest::addColumn<QStringList>("montos");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QStringList>("avisos");
        const QStringList bien{s("5"), s("10"), s("20")};
        const QString uno = s("El monto sugerido 1 no es un número (escríbelo como 5 o 7,50).");
        const QString dos = s("El monto sugerido 2 no es un número (escríbelo como 5 o 7,50).");
        const QString tres = s("El monto sugerido 3 no es un número (escríbelo como 5 o 7,50).");
        const QString min = s("El mínimo no es un número (escríbelo como 5 o 7,50, sin espacios).");
        QTest::newRow("vacío") << QStringList{QString(), s("10"), s("20")} << s("5") << QStringList{uno};
        // A comma with exactly three digits after it could mean 1000 or 1, so it is refused rather
        // than guessed. The "$" in the next row does not change that.
        QTest::newRow("miles") << QStringList{s("5"), s("1,000"), s("20")} << s("5") << QStringList{dos};
        QTest::newRow("miles con $") << QStringList{s("5"), s("10"), s("$2,500")} << s("5") << QStringList{tres};
        QTest::newRow("letras") << QStringList{s("cinco"), s("10"), s("20")} << s("5") << QStringList{uno};
        // Blanks are accepted around a number but not inside it, so this is not read as 56.
        QTest::newRow("dos números") << QStringList{s("5 6"), s("10"), s("20")} << s("5") << QStringList{uno};
        // Too large for a double, so it would become infinity. Like "nan" in the next row, it can
        // pass a number parser and still be no amount.
        QTest::newRow("infinito") << QStringList{s("5"), s("1e999"), s("20")} << s("5") << QStringList{dos};
        QTest::newRow("nan") << QStringList{s("nan"), s("10"), s("20")} << s("5") << QStringList{uno};
        // The same leading blank that an amount accepts is refused in the minimum.
        QTest::newRow("mínimo con espacio") << bien << s(" 5") << QStringList{min};
        QTest::newRow("mínimo de miles") << bien << s("1,000") << QStringList{min};
        // Remarks come in the order of the fields, and the readable second amount adds none.
        QTest::newRow("varios") << QStringList{QString(), s("10"), s("x")} << s("") << QStringList{uno, tres, min};
    }
    void noLeidos()
    {
        QFETCH(QStringList, montos);
        QFETCH(QString, minimo);
        QFETCH(QStringList, avisos);
        auto v = forma();
        v->show();
        for (int i = 0; i < 3; ++i)
            de<QLineEdit>(*v, QStringLiteral("monto%1").arg(i + 1).toLatin1().constData())->setText(montos.at(i));
        // The tip mode here is still "primero", in which the minimum's row is disabled. An
        // unreadable minimum stops the save all the same.
        de<QLineEdit>(*v, "minimo")->setText(minimo);
        QTest::mouseClick(de<QPushButton>(*v, "guardar"), Qt::LeftButton);
        // Nothing sent, the sheet open with what was typed and a remark per field.
        QVERIFY(!v->guardando());
        // Leaves time for a wrongly sent save to reach the service before counting none.
        QTest::qWait(50);
        QCOMPARE(m_web->acciones(s("config")).size(), 0);
        QVERIFY(v->isVisible());
        QCOMPARE(v->avisos(), avisos);
        QVERIFY(de<QWidget>(*v, "avisos")->isVisible());
        // The typed text stays as it was, neither corrected nor reset, so the user can mend it in
        // place.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(de<QLineEdit>(*v, QStringLiteral("monto%1").arg(i + 1).toLatin1().constData())->text(),
                     montos.at(i));
        QCOMPARE(de<QLineEdit>(*v, "minimo")->text(), minimo);
        QVERIFY(de<QPushButton>(*v, "guardar")->isEnabled());
        // The tag is a C string; wrapping it in a QByteArray compares the characters instead of
        // the pointers.
        if (QByteArray(QTest::currentDataTag()) == "varios") {
            // The remarks sit inside the scroll area and could be out of view in the picture.
            v->findChild<QScrollArea*>()->ensureWidgetVisible(de<QWidget>(*v, "avisos"));
            prueba::captura(*v, s("vistaconfigpeticiones-avisos.png"));
        }
    }

    void numeros()
    {
        auto v = forma();
        v->show();
        // In the program's language, whatever the system's.
        const QLocale idioma = Idioma::localeActual();
        QDoubleSpinBox* prom = de<QDoubleSpinBox>(*v, "promKaraoke");
        QCOMPARE(prom->locale(), idioma);
        QCOMPARE(prom->text(), idioma.toString(4.5, 'f', 2));
        prom->selectAll();
        // Typed with the locale's own decimal sign, yet it must be posted as the plain number
        // 5.25.
        QTest::keyClicks(prom, idioma.toString(5.25, 'f', 2));
        QSpinBox* ath = de<QSpinBox>(*v, "athMinutos");
        ath->selectAll();
        QTest::keyClicks(ath, s("45"));
        // The closing time is free text and is sent exactly as typed, with no parsing.
        escribir(*v, "termina", s("2:00 am"));
        v->guardar();
        QVERIFY(quieto(*v));
        const QJsonObject c = enviada();
        QCOMPARE(c.value(s("prom_karaoke")).toDouble(), 5.25);
        QCOMPARE(c.value(s("ath_minutos")).toInteger(), 45);
        QCOMPARE(c.value(s("termina")).toString(), s("2:00 am"));
    }

    void guardando()
    {
        // Holds the reply so that the state during a save can be examined without a race.
        m_web->retener = true;
        auto v = forma();
        v->show();
        QPushButton* guardar = de<QPushButton>(*v, "guardar");
        QTest::mouseClick(guardar, Qt::LeftButton);
        QVERIFY(v->guardando());
        QCOMPARE(guardar->text(), s("Guardando…"));
        QVERIFY(!guardar->isEnabled());
        // Closing stays possible during a save; sobrevive() follows what happens then.
        QVERIFY(de<QPushButton>(*v, "cerrar")->isEnabled());
        // Neither a second press nor Return sends again.
        v->guardar();
        QTest::keyClick(de<QLineEdit>(*v, "paypal"), Qt::Key_Return);
        // Once the reply is held, the first save has reached the service. The pause after it gives
        // a second one the chance to appear before the count.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTest::qWait(100);
        QTRY_COMPARE(m_web->acciones(s("config")).size(), 1);
        m_servicio.soltarRetenidas();
        QVERIFY(quieto(*v));
        // Saved without remarks: closed with the note.
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Accepted));
        QCOMPARE(m_b->nucleo.avisos.nota(), std::optional<QString>(s("Configuración de peticiones guardada.")));
    }

    void retorno()
    {
        auto v = forma();
        v->show();
        // Return in a text field counts as a save. The count of one matters because a dialog may
        // react to the key both in the field and through its default button.
        QTest::keyClick(de<QLineEdit>(*v, "paypal"), Qt::Key_Return);
        QTRY_COMPARE(m_web->acciones(s("config")).size(), 1);
        QVERIFY(quieto(*v));
        QVERIFY(!v->isVisible());
    }

    void conAvisos()
    {
        // The reply succeeds but carries remarks, which is not the same as a failed request: the
        // service answered, and the form must stay open to show them.
        m_web->estado = nocheCon(configBase(), false, {s("El correo de PayPal no es válido."), s("Otro problema.")});
        auto v = forma();
        v->show();
        v->guardar();
        QVERIFY(quieto(*v));
        QVERIFY(v->isVisible());
        QCOMPARE(v->avisos(), (QStringList{s("El correo de PayPal no es válido."), s("Otro problema.")}));
        QVERIFY(de<QPushButton>(*v, "guardar")->isEnabled());
        QCOMPARE(de<QPushButton>(*v, "guardar")->text(), s("Guardar"));
        // The note announces a finished save, so it must not appear while remarks are pending.
        QCOMPARE(m_b->nucleo.avisos.nota(), std::nullopt);
        // Fixed and saved again: closed with the note.
        m_web->estado = nocheCon(configBase());
        v->guardar();
        QVERIFY(quieto(*v));
        QVERIFY(!v->isVisible());
        QCOMPARE(m_b->nucleo.avisos.nota(), std::optional<QString>(s("Configuración de peticiones guardada.")));
    }

    void fallo()
    {
        // A failed request this time. The message in the error body becomes the only remark, and
        // the form stays open as it does for remarks in a good reply.
        m_web->codigoDe.insert(s("config"), 500);
        m_web->cuerpoDe.insert(s("config"), QByteArrayLiteral("{\"message\":\"Servidor ocupado\"}"));
        auto v = forma();
        v->show();
        v->guardar();
        QVERIFY(quieto(*v));
        QVERIFY(v->isVisible());
        QCOMPARE(v->avisos(), QStringList{s("Servidor ocupado")});
    }

    // `antes` is the karaoke mode before the save and `recibir` the setting being saved. The model
    // already has the setting on, so the second row shows that saving it as on starts the mode
    // even though the setting itself did not change.
    void karaoke_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("recibir");
        QTest::newRow("recibir karaoke apagado termina el modo") << true << false;
        QTest::newRow("recibir karaoke encendido lo empieza") << false << true;
        QTest::newRow("igual no cambia") << true << true;
    }
    void karaoke()
    {
        QFETCH(bool, antes);
        QFETCH(bool, recibir);
        m_karaoke.encendido = antes;
        pet().karaoke.conectar(&m_karaoke);
        // The reply states the same setting as the box ticked below, so the mode ends up the same
        // whichever of the two it follows.
        m_web->estado = nocheCon(configBase(recibir));
        auto v = forma();
        v->show();
        // Two separate boxes: "modoKaraoke" shows whether the mode runs now, and "karaoke" is the
        // saved setting for taking such requests.
        QCOMPARE(de<QCheckBox>(*v, "modoKaraoke")->isChecked(), antes);
        de<QCheckBox>(*v, "karaoke")->setChecked(recibir);
        v->guardar();
        // Only after the reply.
        QCOMPARE(m_karaoke.encendido, antes);
        QVERIFY(quieto(*v));
        QCOMPARE(enviada().value(s("karaoke")).toBool(), recibir);
        QCOMPARE(m_karaoke.encendido, recibir);
    }

    // What each tip mode shows. The tip row appears in every mode except the first, the minimum is
    // enabled only in the third, and the warning needs both the third mode and an unverified
    // PayPal account.
    void modos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("paypal");
        QTest::addColumn<bool>("fila");
        QTest::addColumn<bool>("minimo");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<QString>("ayuda");
        const QString larga = s("La que trae propina sube al 2º lugar");
        const QString solo = s("Para pedir hay que dejar la propina mínima por PayPal (verificada).");
        QTest::newRow("no") << 0 << false << false << false << false << QString();
        QTest::newRow("primero") << 1 << false << true << false << false << larga;
        QTest::newRow("solo sin PayPal verificado") << 2 << false << true << true << true << solo;
        QTest::newRow("solo con PayPal verificado") << 2 << true << true << true << false << solo;
    }
    void modos()
    {
        QFETCH(int, modo);
        QFETCH(bool, paypal);
        QFETCH(bool, fila);
        QFETCH(bool, minimo);
        QFETCH(bool, aviso);
        QFETCH(QString, ayuda);
        // Applied before the form opens, because the verified state comes from the model and not
        // from a field.
        pet().aplicar(nocheCon(configBase(), paypal));
        auto v = forma();
        v->show();
        de<QComboBox>(*v, "modo")->setCurrentIndex(modo);
        QCOMPARE(de<QWidget>(*v, "conPropina")->isVisible(), fila);
        // The minimum's row is judged by isEnabled(), not by visibility: in "primero" its
        // container is shown while the row itself cannot be edited.
        QCOMPARE(de<QWidget>(*v, "filaMinimo")->isEnabled(), minimo);
        QCOMPARE(de<QLabel>(*v, "sinPaypal")->isVisible(), aviso);
        // Without a tip row there is no help text to compare. The check uses the beginning only,
        // so the label may say more after it.
        if (fila)
            QVERIFY(de<QLabel>(*v, "ayudaModo")->text().startsWith(ayuda));
        // This label depends on the verification alone, whatever the tip mode.
        QCOMPARE(de<QLabel>(*v, "ayudaPaypal")->text().startsWith(s("PayPal sin verificar")), !paypal);
        QScrollArea* desliza = v->findChild<QScrollArea*>();
        desliza->ensureWidgetVisible(de<QWidget>(*v, "modo"), 0, 200);
        // The row's tag goes into the file name, so each mode keeps its own picture.
        prueba::captura(*v, s("vistaconfigpeticiones-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void estaComputadora()
    {
        auto v = forma();
        v->show();
        prueba::captura(*v, s("vistaconfigpeticiones.png"));
        QCheckBox* qr = de<QCheckBox>(*v, "qr");
        QVERIFY(qr->isChecked());
        // Stored by the click itself: the preference is read on the very next line, without
        // waiting or saving.
        qr->click();
        QCOMPARE(pref().valor(claves::pantallaQR), false);
        // Changed elsewhere (the settings window), followed here.
        pref().fijar(claves::pantallaQR, true);
        QVERIFY(qr->isChecked());
        QCheckBox* voz = de<QCheckBox>(*v, "voz");
        QVERIFY(!voz->isChecked());
        voz->click();
        QCOMPARE(pref().valor(claves::karaokeVoz), true);
        QLineEdit* decir = de<QLineEdit>(*v, "vozTexto");
        QCOMPARE(decir->placeholderText(), vozKaraoke::textoPorDefecto());
        // The text is stored as it is typed; the comparison follows directly, without Return or a
        // loss of focus.
        QTest::keyClicks(decir, s("Sube {nombre}"));
        QCOMPARE(pref().valor(claves::karaokeVozTexto), s("Sube {nombre}"));
        // Nothing of it waits for "Guardar", and closing keeps it.
        v->reject();
        QCOMPARE(m_web->acciones(s("config")).size(), 0);
        QCOMPARE(pref().valor(claves::karaokeVoz), true);
    }

    void sinModoKaraoke()
    {
        auto v = forma();
        v->show();
        QVERIFY(!de<QCheckBox>(*v, "modoKaraoke")->isEnabled());
        QVERIFY(!de<QPushButton>(*v, "probarVoz")->isEnabled());
        QVERIFY(!de<QPushButton>(*v, "callar")->isVisible());
        // click() on a disabled button does nothing, so this must pass quietly while no karaoke
        // mode is connected.
        de<QPushButton>(*v, "probarVoz")->click();
    }

    void voz()
    {
        // Set before the form opens, so the label can name the voice from the start.
        m_karaoke.voz = s("Jorge (español)");
        pet().karaoke.conectar(&m_karaoke);
        auto v = forma();
        v->show();
        QCOMPARE(de<QLabel>(*v, "nombreVoz")->text(), s("Voz: Jorge (español)"));
        QCheckBox* modo = de<QCheckBox>(*v, "modoKaraoke");
        QVERIFY(modo->isEnabled());
        // Unlike the "karaoke" setting, this switch acts on the mode directly and waits for no
        // save.
        modo->click();
        QVERIFY(m_karaoke.encendido);
        QPushButton* callar = de<QPushButton>(*v, "callar");
        QVERIFY(!callar->isVisible());
        // Announces an invented request so the voice can be heard without a real turn. It has to
        // look like a new karaoke request with a name and a title, and it carries no track to
        // play.
        de<QPushButton>(*v, "probarVoz")->click();
        QCOMPARE(m_karaoke.anunciadas.size(), 1);
        const Peticion p = m_karaoke.anunciadas.at(0);
        QCOMPARE(p.id, s("prueba"));
        QVERIFY(p.esKaraoke());
        QCOMPARE(p.estado, s("nueva"));
        QVERIFY(!p.nombre.isEmpty());
        QCOMPARE(p.titulo, p.cancion);
        QVERIFY(!p.pista);
        // "Callar" only while the call is spoken.
        m_karaoke.hablandoAhora = true;
        QTRY_VERIFY(callar->isVisible());
        // Silencing is passed on once. The button stays until the speaking really ends, which the
        // test imitates by clearing the flag.
        callar->click();
        QCOMPARE(m_karaoke.calladas, 1);
        m_karaoke.hablandoAhora = false;
        QTRY_VERIFY(!callar->isVisible());
    }

    // Closed while its save runs: the answer still reaches the model, karaoke mode and the note, and
    // no widget.
    void sobrevive()
    {
        m_karaoke.encendido = true;
        pet().karaoke.conectar(&m_karaoke);
        m_web->retener = true;
        // The reply says karaoke is off while the mode is on, so its end shows that the reply was
        // handled after the form was gone.
        m_web->estado = nocheCon(configBase(false));
        auto v = forma();
        v->show();
        de<QCheckBox>(*v, "karaoke")->setChecked(false);
        escribir(*v, "bienvenida", s("Hasta luego"));
        v->guardar();
        // The request must have reached the service before the form is destroyed; otherwise the
        // test would not cover an answer that arrives late.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        v->reject();
        // Destroys the widgets too, so any part of the reply still bound to them would fail here.
        v.reset();
        m_servicio.soltarRetenidas();
        // The wait is on the note; mode and model are then read directly, as they must be up to
        // date by the time it appears.
        QTRY_COMPARE(m_b->nucleo.avisos.nota(), std::optional<QString>(s("Configuración de peticiones guardada.")));
        QVERIFY(!m_karaoke.encendido);
        QVERIFY(!pet().config().karaoke);
        // The title typed before closing was part of the posted settings, so closing loses nothing
        // once the save is on its way.
        QCOMPARE(enviada().value(s("bienvenida")).toString(), s("Hasta luego"));
    }
};

// Supplies main() with a QApplication for the widgets. The moc output is included after it because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstVistaConfigPeticiones)
#include "tst_vistaconfigpeticiones.moc"
