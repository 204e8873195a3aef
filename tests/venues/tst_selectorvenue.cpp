/*
 * Exercises the venue picker widget end to end: a state is pushed into the models, the picker is
 * built over them, and its menu actions and buttons are driven while labels, open sheets and
 * received requests are checked. The fixture is rebuilt around each test row, but the fake service
 * itself is started once and shared. State normally goes in before the picker is opened, and later
 * changes reach the open picker through the same helper. Lent sheet makers live on a test's stack,
 * so the picker is destroyed and the makers are disconnected before that test ends. The age filter
 * for arrivals is static and is tested on plain values with no picker.
 */
#include "banco_venues.h"

#include "support/captura.h"
#include "support/direcciones.h"
#include "support/menus.h"
#include "support/notas.h"
#include "app/idioma.h"
#include "app/perfil.h"
#include "ui/cargadorimagenes.h"
#include "venues/regiones.h"
#include "venues/vistas/asistentevenue.h"
#include "venues/vistas/editorvenue.h"
#include "venues/vistas/selectorvenue.h"
#include "window/vecinosventana.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// Decodes as UTF-8 because the literals here carry accents, guillemets and emoji; a Latin-1
// conversion would turn each of those into several wrong characters and the comparisons would
// fail.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// `mas` is a copy, so the caller's object stays untouched. The three fixed keys are inserted last
// and replace any of the same name in `mas`.
QJsonObject perfil(const char* id, const char* nombre, QJsonObject mas = {})
{
    mas.insert(s("id"), s(id));
    // Only the id "yo" gives false here. The rows that use it also pass an empty name and expect
    // the picker to show "Yo como DJ" instead.
    mas.insert(s("venue"), QString::fromLatin1(id) != s("yo"));
    mas.insert(s("nombre"), s(nombre));
    return mas;
}

// `ts` is in seconds, like ahora(). The "proxima" key is left out altogether unless asked for, and
// its presence is what gives the arrival's row a karaoke button in the tests below.
QJsonObject llegada(int cliente, const char* apodo, qint64 ts, bool conProxima = false)
{
    QJsonObject o{{s("cliente"), cliente}, {s("apodo"), s(apodo)}, {s("ts"), ts}};
    if (conProxima)
        o.insert(s("proxima"), QJsonArray{QJsonObject{{s("titulo"), s("Vivir mi vida")}, {s("artista"), s("Marc Anthony")}}});
    return o;
}

// Separators become "—" so that a comparison against an expected list also fixes where the
// separator stands.
QStringList textos(const QMenu* menu)
{
    QStringList r;
    for (QAction* a : menu->actions())
        r << (a->isSeparator() ? s("—") : a->text());
    return r;
}

// Matches the whole text and looks only at this menu's own level, so an entry inside "Editar otro"
// needs a second call on that action's menu. Null means no such entry, which some tests use as an
// answer in itself.
QAction* accion(const QMenu* menu, const QString& texto)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == texto)
            return a;
    }
    return nullptr;
}

// Sheets the night screens would lend; each counts its openings.
class HojaContada final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override
    {
        ++abiertas;
        return new QDialog(padre);
    }
    int abiertas = 0;
};
// A lent sheet with one translated button, to see which language it was made in.
QDialog* hojaConBoton(QWidget* padre)
{
    // The translation is looked up once, when the button is made, and the button keeps that text.
    // A dialog left open through a language change would therefore go on showing the old word;
    // only a newly made one shows the new.
    auto* d = new QDialog(padre);
    auto* capa = new QVBoxLayout(d);
    capa->addWidget(new QPushButton(L("Cancelar"), d));
    return d;
}
class HojaConBoton final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override { return hojaConBoton(padre); }
};
class InformeConBoton final : public HojaInformeNoche
{
public:
    // The profile is ignored because this maker serves the language test, where only the button's
    // text matters.
    QDialog* crear(const PerfilVenue&, QWidget* padre) override { return hojaConBoton(padre); }
};

// The search goes through all descendants, hidden ones included, so a button counts even when it
// sits on a page that is not showing.
QStringList botones(const QDialog* d)
{
    QStringList r;
    for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
        r << b->text();
    return r;
}

class InformeContado final : public HojaInformeNoche
{
public:
    QDialog* crear(const PerfilVenue& perfil, QWidget* padre) override
    {
        // Keeps the ids in opening order, so a test can check both how many reports were opened
        // and whose they were.
        de << perfil.id;
        return new QDialog(padre);
    }
    QStringList de;
};

} // namespace

Q_DECLARE_METATYPE(QJsonArray)

// The venue picker over the real venue model, against the fake service: the menu's entries and what
// each does, the guard while a switch runs, the facts of the active venue, the night screens it waits
// for, and the arrivals as they age on the program clock.
class TstSelectorVenue : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Members are destroyed last to first, so even without cleanup() the picker would go before
    // the models it was built on, and the temporary home last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<Regiones> m_reg;
    std::unique_ptr<Perfil> m_dj;
    std::unique_ptr<CargadorImagenes> m_cargador;
    std::unique_ptr<VecinosSelectorVenue> m_vecinos;
    std::unique_ptr<SelectorVenue> m_v;

    Venues& venues() { return m_b->venues; }
    // Reads the program clock rather than the system's, so that timestamps made from it stay in
    // step when a test moves that clock forward.
    qint64 ahora() const { return Reloj::actual().ahora().toSecsSinceEpoch(); }

    // The state of the fake service, applied as a poll's answer would be.
    void aplicar(const QJsonObject& cambios)
    {
        // Merges key by key, so keys not named keep their earlier value: a later call with just
        // "perfil" changes the active profile and leaves the list of profiles as it was. The fake
        // service gets the same change, so its own state does not contradict the model's.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        m_b->pet().aplicar(cambios);
        // Lets queued signals and events run, so the caller can check the picker right after this
        // returns.
        QCoreApplication::processEvents();
    }
    SelectorVenue& abrir()
    {
        // Replaces any earlier picker, but the new one is built before the old one is destroyed. A
        // test that needs the old one gone first resets `m_v` itself.
        m_v = std::make_unique<SelectorVenue>(
            SelectorVenue::Modelos{venues(), *m_reg, m_b->k.b.cat, m_b->avisos(), *m_dj, m_cargador.get()}, *m_vecinos);
        m_v->resize(520, m_v->sizeHint().height());
        m_v->show();
        return *m_v;
    }
    QMenu* menu() const { return m_v->menuVenue()->menu(); }
    // Gives the text of a label or button found by object name. Missing and hidden both give an
    // empty string, which the data rows use for "not shown"; "?" marks a visible widget of another
    // kind, so it cannot pass for hidden.
    QString visible(const char* nombre) const
    {
        auto* w = m_v->findChild<QWidget*>(QString::fromLatin1(nombre));
        // isVisibleTo() asks whether the widget would show if the picker did, so the answer does
        // not depend on the state of the window itself.
        if (!w || !w->isVisibleTo(m_v.get()))
            return {};
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QPushButton*>(w))
            return b->text();
        return s("?");
    }
    // Closing is finished through the event loop, hence the retrying check. A failed check in here
    // returns only from this helper: the test is marked as failed, but the caller goes on to its
    // next line.
    void cerrarEditor()
    {
        QVERIFY(m_v->editor());
        m_v->editor()->reject();
        QTRY_VERIFY(!m_v->editor());
        QVERIFY(!m_v->editando());
    }
    QStringList llegadasVistas() const
    {
        QStringList r;
        for (QWidget* fila : m_v->findChildren<QWidget*>(s("llegada"))) {
            // Takes the first label of the row and adds " [bajar]" when the row has the karaoke
            // button, so one string tells both facts.
            r << fila->findChild<QLabel*>()->text()
                     + (fila->findChild<QPushButton*>(s("bajarKaraokes")) ? s(" [bajar]") : QString());
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        // Starts with nothing lent, so the three night buttons are disabled until a test connects
        // its own makers.
        m_vecinos = std::make_unique<VecinosSelectorVenue>();
        m_reg = std::make_unique<Regiones>(m_b->k.b.cuenta);
        m_dj = std::make_unique<Perfil>(m_b->k.b.cuenta, m_b->avisos());
        m_cargador = std::make_unique<CargadorImagenes>(QString());
    }
    void cleanup()
    {
        // The picker goes first because it was built on everything below. Held answers are then
        // released, since a test that failed halfway may have left one waiting, and the models are
        // destroyed only once the free turns are back at 4. `m_reg` and `m_dj` go before `m_b`,
        // whose account they were built with.
        m_v.reset();
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_vecinos.reset();
        m_reg.reset();
        m_dj.reset();
        m_cargador.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void etiquetasDelMenu_data()
    {
        QTest::addColumn<QJsonArray>("perfiles");
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QStringList>("otros");

        // A and B are both paused and ended, which settles the precedence: B reads "(en pausa)",
        // not "(terminó)". A has the same flags but is active, so it gets no suffix. C is only
        // ended and reads "(terminó)". The entries under "Editar otro" carry plain names.
        const QJsonArray cuatro{perfil("A", "Bar A", {{s("pausado"), 1}, {s("terminado"), 1}}),
                                perfil("B", "Bar B", {{s("pausado"), 1}, {s("terminado"), 1}}),
                                perfil("C", "Bar C", {{s("terminado"), 1}}), perfil("yo", "")};
        QTest::newRow("activo en pausa sin sufijo, los otros con el suyo")
            << cuatro << s("A") << s("Bar A")
            << QStringList{s("Bar A"), s("Bar B (en pausa)"), s("Bar C (terminó)"), s("Yo como DJ"), s("—"),
                           s("Nuevo venue…"), s("Editar «Bar A»…"), s("Editar otro")}
            << QStringList{s("Bar B"), s("Bar C"), s("Yo como DJ")};
        QTest::newRow("uno solo: sin editar otro")
            << QJsonArray{perfil("yo", "")} << s("yo") << s("Yo como DJ")
            << QStringList{s("Yo como DJ"), s("—"), s("Nuevo venue…"), s("Editar «Yo como DJ»…")} << QStringList{};
        // The active id "Z" matches no profile: the picker falls back to "Yo como DJ", there is no
        // "Editar «…»" entry, and both profiles count as others.
        QTest::newRow("ninguno activo")
            << QJsonArray{perfil("A", "Bar A"), perfil("B", "Bar B")} << s("Z") << s("Yo como DJ")
            << QStringList{s("Bar A"), s("Bar B"), s("—"), s("Nuevo venue…"), s("Editar otro")}
            << QStringList{s("Bar A"), s("Bar B")};
        QTest::newRow("sin perfiles") << QJsonArray{} << s("yo") << s("Yo como DJ")
                                      << QStringList{s("—"), s("Nuevo venue…")} << QStringList{};
    }
    // The check mark is the action's icon. Entries without data, such as the separator and the
    // edit entries, must have no icon either.
    void etiquetasDelMenu()
    {
        QFETCH(QJsonArray, perfiles);
        QFETCH(QString, activo);
        aplicar(QJsonObject{{s("perfiles"), perfiles}, {s("perfil"), activo}});
        abrir();
        QTEST(m_v->menuVenue()->text(), "etiqueta");
        QTEST(textos(menu()), "entradas");
        QAction* otro = accion(menu(), s("Editar otro"));
        // A missing "Editar otro" is read as an empty list. The comparison of the whole menu just
        // above is what tells a missing entry from an empty submenu.
        QTEST(otro ? textos(otro->menu()) : QStringList{}, "otros");
        // Only the active one is checked.
        for (QAction* a : menu()->actions())
            QCOMPARE(!a->icon().isNull(), !a->data().isNull() && a->data().toString() == activo);
    }

    // A venue's own name shows whole, "&" and all, on the picker, its menu, "Editar «…»…" and
    // "Editar otro", and the menu's entry still leads to that venue.
    void nombresConAmpersand_data()
    {
        prueba::filasConAmpersand();
    }
    void nombresConAmpersand()
    {
        QFETCH(QString, nombre);
        // perfil() takes raw characters, so the bytes need an owner that lives until both profiles
        // are built.
        const QByteArray n = nombre.toUtf8();
        // Both venues share one name, so the text alone cannot tell them apart. The check on the
        // second entry's data, "B", is what shows that it leads to the right one.
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", n.constData()),
                                                         perfil("B", n.constData(), {{s("pausado"), 1}})}},
                            {s("perfil"), s("A")}});
        abrir();
        QCOMPARE(prueba::textoVisible(m_v->menuVenue()->text()), nombre);
        QStringList vistos;
        for (QAction* a : menu()->actions())
            vistos << prueba::textoVisible(a->text());
        QCOMPARE(vistos.mid(0, 2), (QStringList{nombre, L("%@ (en pausa)", nombre)}));
        QVERIFY2(vistos.contains(L("Editar «%@»…", nombre)), qPrintable(vistos.join(u'|')));
        QAction* otro = accion(menu(), s("Editar otro"));
        QVERIFY(otro);
        QCOMPARE(otro->menu()->actions().size(), 1);
        QCOMPARE(prueba::textoVisible(otro->menu()->actions().constFirst()->text()), nombre);
        QCOMPARE(menu()->actions().at(1)->data().toString(), s("B"));
        prueba::captura(*m_v, s("selectorvenue-ampersand-%1.png").arg(prueba::nombresConAmpersand().indexOf(nombre)));
    }

    // A paused venue opens where it can be reactivated; another is made the active one; the active
    // one costs nothing.
    void elegirEnElMenu()
    {
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A"), perfil("B", "Bar B", {{s("pausado"), 1}}),
                                                         perfil("C", "Bar C")}},
                            {s("perfil"), s("A")}});
        abrir();
        // Drops the requests made so far, so the counts below cover only what the menu choices
        // cause.
        m_servicio.olvidarRecibidas();
        accion(menu(), s("Bar B (en pausa)"))->trigger();
        QVERIFY(m_v->editor());
        QVERIFY(m_v->editor()->isModal());
        QCOMPARE(m_v->editor()->copia()->id, s("B"));
        QCOMPARE(m_v->editando()->id, s("B"));
        cerrarEditor();
        accion(menu(), s("Bar A"))->trigger();
        // The absence of a request cannot be waited for, so a short fixed pause gives a stray one
        // time to arrive. The empty list that follows also covers the paused venue chosen earlier,
        // which must open the editor without activating anything.
        QTest::qWait(50);
        QVERIFY(m_perfiles->acciones(s("activar")).isEmpty());
        QVERIFY(!m_v->editor());
        accion(menu(), s("Bar C"))->trigger();
        QTRY_COMPARE(m_perfiles->acciones(s("activar")).size(), 1);
        QCOMPARE(m_perfiles->acciones(s("activar")).constFirst().formulario,
                 (QList<QPair<QString, QString>>{{s("perfil"), s("C")}}));
        // The label changes once the switch has been answered. The next steps depend on it:
        // "Editar «Bar C»…" exists only while C is active, and only then is Bar A under "Editar
        // otro".
        QTRY_COMPARE(m_v->menuVenue()->text(), s("Bar C"));
        // The edit entries open the editor on the profile they name.
        accion(menu(), s("Editar «Bar C»…"))->trigger();
        QCOMPARE(m_v->editor()->copia()->id, s("C"));
        cerrarEditor();
        accion(accion(menu(), s("Editar otro"))->menu(), s("Bar A"))->trigger();
        QCOMPARE(m_v->editor()->copia()->id, s("A"));
        cerrarEditor();
        accion(menu(), s("Nuevo venue…"))->trigger();
        QVERIFY(m_v->asistente());
        QCOMPARE(m_v->asistente()->copia()->id, s("nuevo"));
        m_v->asistente()->reject();
        QTRY_VERIFY(!m_v->asistente());
    }

    // A sheet open while the language changes follows it like every window: it is made again in the
    // new language and stays the picker's open sheet, as many times as the language changes; closing
    // it still clears what it was open on.
    void hojaSigueElIdioma_data()
    {
        // `entrada` is either the text of a menu entry or the object name of a button; the test
        // tries the menu first. The other two columns are one button's text in each language.
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("espanol");
        QTest::addColumn<QString>("ingles");
        QTest::newRow("editor") << s("Editar «Bar A»…") << s("Guardar") << s("Save");
        QTest::newRow("asistente") << s("Nuevo venue…") << s("Atrás") << s("Back");
        QTest::newRow("informe de la noche") << s("informe") << s("Cancelar") << s("Cancel");
        QTest::newRow("clientes") << s("clientes") << s("Cancelar") << s("Cancel");
        QTest::newRow("fans") << s("fans") << s("Cancelar") << s("Cancel");
    }
    void hojaSigueElIdioma()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, espanol);
        QFETCH(QString, ingles);
        InformeConBoton informe;
        HojaConBoton clientes, fans;
        // These makers are locals, so the picker must be gone and the connections cleared before
        // the function ends, as its last lines do.
        m_vecinos->informe.conectar(&informe);
        m_vecinos->clientes.conectar(&clientes);
        m_vecinos->fans.conectar(&fans);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A")}}, {s("perfil"), s("A")}});
        abrir();
        if (QAction* a = accion(menu(), entrada)) {
            a->trigger();
        } else {
            auto* boton = m_v->findChild<QPushButton*>(entrada);
            QVERIFY(boton);
            QTRY_VERIFY(boton->isEnabled());
            QTest::mouseClick(boton, Qt::LeftButton);
        }
        // The QPointer turns null when the dialog is deleted. That is how the loop tells a sheet
        // made again from one that merely had its texts changed.
        QPointer<QDialog> hoja = m_v->hojaAbierta();
        QVERIFY(hoja);
        QVERIFY(botones(hoja).contains(espanol));
        QVERIFY(!botones(hoja).contains(ingles));
        Idioma& idioma = m_b->k.b.nucleo.idioma;
        // Goes to English and back to Spanish. The second round starts from a replaced sheet, so
        // it shows that a replacement follows the language too, and it leaves the language as it
        // was found.
        for (const auto& [codigo, esperado, otro] :
             {std::tuple{s("en"), ingles, espanol}, std::tuple{s("es"), espanol, ingles}}) {
            idioma.setCodigo(codigo);
            QTRY_VERIFY(!hoja);
            hoja = m_v->hojaAbierta();
            QVERIFY(hoja);
            QVERIFY(hoja->isVisible());
            QCOMPARE(hoja->windowModality(), Qt::WindowModal);
            QVERIFY2(botones(hoja).contains(esperado), qPrintable(botones(hoja).join(u'|')));
            QVERIFY2(!botones(hoja).contains(otro), qPrintable(botones(hoja).join(u'|')));
            // Only the editor works on an existing profile, so editando() has a value in that row
            // alone and must keep it through the replacement. The wizard and the lent sheets leave
            // it empty.
            QCOMPARE(m_v->editando().has_value(), entrada.startsWith(s("Editar")));
        }
        hoja->reject();
        QTRY_VERIFY(!m_v->hojaAbierta());
        QVERIFY(!m_v->editando());
        m_v.reset();
        m_vecinos->informe.conectar(nullptr);
        m_vecinos->clientes.conectar(nullptr);
        m_vecinos->fans.conectar(nullptr);
    }

    // The editor's delete question open while the language changes is asked again, in the new
    // language, over the editor made again; answered, it is not asked again.
    void preguntaBorrarSigueElIdioma()
    {
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A")}}, {s("perfil"), s("A")}});
        abrir();
        accion(menu(), s("Editar «Bar A»…"))->trigger();
        QPointer<EditorVenue> editor = m_v->editor();
        QVERIFY(editor);
        editor->preguntarBorrar();
        QPointer<QMessageBox> pregunta = editor->preguntaBorrar();
        QVERIFY(pregunta);
        QCOMPARE(pregunta->text(), s("¿Borrar «Bar A»?"));
        Idioma& idioma = m_b->k.b.nucleo.idioma;
        // Restores Spanish even when a check fails and returns early; otherwise the English texts
        // could reach whatever runs next.
        const auto devolver = qScopeGuard([&idioma] { idioma.setCodigo(s("es")); });
        idioma.setCodigo(s("en"));
        QTRY_VERIFY(!editor);
        // The editor and its question are waited for together, because the new editor may be there
        // before the question is asked again.
        QTRY_VERIFY(m_v->editor() && m_v->editor()->preguntaBorrar());
        pregunta = m_v->editor()->preguntaBorrar();
        QVERIFY(pregunta->isVisible());
        QCOMPARE(pregunta->text(), s("Delete “Bar A”?"));
        // Cancelling keeps the venue and the editor open, so the second language change has an
        // editor to replace but no question to bring back.
        QTest::mouseClick(pregunta->findChild<QPushButton*>(s("cancelarBorrar")), Qt::LeftButton);
        QTRY_VERIFY(!pregunta);
        editor = m_v->editor();
        idioma.setCodigo(s("es"));
        QTRY_VERIFY(!editor);
        QVERIFY(m_v->editor());
        // Gives a question queued for the new editor the chance to appear; without this the check
        // for its absence could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!m_v->editor()->preguntaBorrar());
        m_v->editor()->reject();
        QTRY_VERIFY(!m_v->editor());
    }

    // Two switches cannot overlap: the menu waits for the first.
    void menuQuietoMientrasCambia()
    {
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A"), perfil("B", "Bar B")}}, {s("perfil"), s("A")}});
        abrir();
        QVERIFY(m_v->menuVenue()->isEnabled());
        // The service now keeps its answer back, which holds the switch halfway for as long as the
        // test needs. One held request proves it reached the service, and releasing it lets the
        // switch finish and the menu come back.
        m_perfiles->retener = true;
        accion(menu(), s("Bar B"))->trigger();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTRY_VERIFY(!m_v->menuVenue()->isEnabled());
        prueba::captura(*m_v, s("selector-cambiando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(m_v->menuVenue()->isEnabled());
        QCOMPARE(m_v->menuVenue()->text(), s("Bar B"));
    }

    void datosDelActivo_data()
    {
        QTest::addColumn<QJsonObject>("activo");
        QTest::addColumn<int>("conectados");
        QTest::addColumn<QString>("noche");
        QTest::addColumn<QString>("cuantos");
        QTest::addColumn<QString>("completar");
        QTest::addColumn<QString>("horario");

        const QJsonObject noche{{s("nombre"), s("Salsa del jueves")}};
        // Covers the singular: one pending item reads "1 pendiente", while the next row's two read
        // "2 pendientes". The connected count has no singular form and reads "1 conectados".
        QTest::newRow("venue con todo")
            << perfil("A", "Bar A", {{s("noche_actual"), noche}, {s("pendientes"), QJsonArray{s("directorio")}},
                                     {s("horario_texto"), s("Jueves 9 pm")}})
            << 1 << s("· Salsa del jueves") << s("🟢 1 conectados") << s("Completa tu venue (1 pendiente)")
            << s("🗓️ Jueves 9 pm");
        QTest::newRow("dos pendientes, nadie conectado")
            << perfil("A", "Bar A", {{s("pendientes"), QJsonArray{s("directorio"), s("peticiones")}}}) << 0 << QString()
            << QString() << s("Completa tu venue (2 pendientes)") << QString();
        // The night and the pending item are present in the data but must stay hidden for "yo".
        // The connected count and the schedule still show.
        QTest::newRow("yo como DJ: solo el horario")
            << perfil("yo", "", {{s("noche_actual"), noche}, {s("pendientes"), QJsonArray{s("directorio")}},
                                 {s("horario_texto"), s("Viernes")}})
            << 12 << QString() << s("🟢 12 conectados") << QString() << s("🗓️ Viernes");
    }
    void datosDelActivo()
    {
        QFETCH(QJsonObject, activo);
        QFETCH(int, conectados);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{activo}}, {s("perfil"), activo.value(s("id"))},
                            {s("conectados"), conectados}});
        abrir();
        QTEST(visible("noche"), "noche");
        QTEST(visible("conectados"), "cuantos");
        QTEST(visible("completar"), "completar");
        QTEST(visible("horario"), "horario");
        // Turns the row's name into a file name by replacing each run of other characters with one
        // hyphen: "dos pendientes, nadie conectado" gives
        // "selector-dos-pendientes-nadie-conectado.png".
        prueba::captura(*m_v, s("selector-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(s("[^A-Za-z0-9]+")), s("-"))));
        // "Completa tu venue" opens the editor on the active venue.
        if (!visible("completar").isEmpty()) {
            m_v->findChild<QPushButton*>(s("completar"))->click();
            QVERIFY(m_v->editor());
            QCOMPARE(m_v->editor()->copia()->id, activo.value(s("id")).toString());
            cerrarEditor();
        }
    }

    // The night screens wait, disabled, until they are lent; the report is of the profile active at
    // the click.
    void pantallasDeLaNoche()
    {
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A"), perfil("B", "Bar B")}}, {s("perfil"), s("A")}});
        abrir();
        for (const char* b : {"informe", "clientes", "fans"})
            QVERIFY2(!m_v->findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled(), b);
        InformeContado informe;
        HojaContada clientes, fans;
        m_vecinos->informe.conectar(&informe);
        m_vecinos->clientes.conectar(&clientes);
        m_vecinos->fans.conectar(&fans);
        // The picker is built anew with the makers already lent, and the old one is gone before
        // its successor exists.
        m_v.reset();
        abrir();
        // The active profile changes after the picker was built, so a report that had kept the
        // profile from construction would record "A" and fail the next check.
        aplicar(QJsonObject{{s("perfil"), s("B")}});
        m_v->findChild<QPushButton*>(s("informe"))->click();
        QCOMPARE(informe.de, QStringList{s("B")});
        QVERIFY(m_v->hojaAbierta());
        m_v->hojaAbierta()->reject();
        QTRY_VERIFY(!m_v->hojaAbierta());
        m_v->findChild<QPushButton*>(s("clientes"))->click();
        QCOMPARE(clientes.abiertas, 1);
        m_v->hojaAbierta()->reject();
        QTRY_VERIFY(!m_v->hojaAbierta());
        m_v->findChild<QPushButton*>(s("fans"))->click();
        QCOMPARE(fans.abiertas, 1);
        m_v->hojaAbierta()->reject();
        QTRY_VERIFY(!m_v->hojaAbierta());
        // Without an active profile the report has nothing to open on: its button says so by waiting
        // disabled, the other two stay.
        aplicar(QJsonObject{{s("perfil"), s("Z")}});
        QTRY_VERIFY(!m_v->findChild<QPushButton*>(s("informe"))->isEnabled());
        QVERIFY(m_v->findChild<QPushButton*>(s("clientes"))->isEnabled());
        QVERIFY(m_v->findChild<QPushButton*>(s("fans"))->isEnabled());
        // click() does nothing on a disabled button, so the list must still hold just the one "B"
        // from before.
        m_v->findChild<QPushButton*>(s("informe"))->click();
        QCOMPARE(informe.de, QStringList{s("B")});
        m_v.reset();
        m_vecinos->informe.conectar(nullptr);
        m_vecinos->clientes.conectar(nullptr);
        m_vecinos->fans.conectar(nullptr);
    }

    void recientes_data()
    {
        // `edades` are ages in seconds, and `quedan` are the positions in that list of the
        // arrivals kept.
        QTest::addColumn<QList<qint64>>("edades");
        QTest::addColumn<QList<int>>("quedan");
        // The limit is three hours, 10800 s, and is exclusive: 10799 stays and 10800 goes, leaving
        // positions 0 and 2.
        QTest::newRow("10799 sí, 10800 no") << QList<qint64>{10799, 10800, 0} << QList<int>{0, 2};
        QTest::newRow("solo las tres primeras") << QList<qint64>{1, 2, 3, 4, 5} << QList<int>{0, 1, 2};
        // Old ones do not use up the three places: positions 0 and 2 are skipped, 1, 3 and 4 are
        // kept, and 5 is recent but comes fourth.
        QTest::newRow("viejas saltadas antes de contar") << QList<qint64>{20000, 1, 20000, 2, 3, 4} << QList<int>{1, 3, 4};
        // An age of -500 means a `ts` 500 s ahead of now; it is kept rather than dropped.
        QTest::newRow("del futuro cuenta como ahora") << QList<qint64>{-500} << QList<int>{0};
    }
    void recientes()
    {
        QFETCH(QList<qint64>, edades);
        const qint64 ahora = 1'800'000'000;
        QList<Llegada> llegadas;
        for (qsizetype i = 0; i < edades.size(); ++i) {
            Llegada l;
            // The position serves as the customer number, so the result shows which arrivals
            // survived and in what order.
            l.cliente = i;
            l.ts = ahora - edades[i];
            llegadas << l;
        }
        QList<int> quedan;
        for (const Llegada& l : SelectorVenue::recientes(llegadas, ahora))
            quedan << int(l.cliente);
        QTEST(quedan, "quedan");
    }

    // A `ts` at either end of the integers does not wrap around into a recent arrival.
    void recientesSinDesbordar()
    {
        Llegada pasado, futuro;
        pasado.cliente = 1;
        pasado.ts = std::numeric_limits<qint64>::min();
        futuro.cliente = 2;
        futuro.ts = std::numeric_limits<qint64>::max();
        // A plain `now - ts` would overflow here: 1800000000 plus 2^63 does not fit, and wrapped
        // around it is a large negative age, which would pass for an arrival from the future and
        // be kept.
        QCOMPARE(SelectorVenue::recientes({pasado}, 1'800'000'000).size(), 0);
        QCOMPARE(SelectorVenue::recientes({futuro}, 1'800'000'000).size(), 1);
        // Here the plain difference is 2^64 - 1, which would wrap to -1 and again look like a
        // future arrival.
        QCOMPARE(SelectorVenue::recientes({pasado}, std::numeric_limits<qint64>::max()).size(), 0);
        QCOMPARE(SelectorVenue::recientes({futuro}, std::numeric_limits<qint64>::min()).size(), 1);
    }

    // The rows shown, their karaoke button, and their going away on a quiet night.
    void llegadasEnPantalla()
    {
        // Ana is 10790 s old, ten short of the limit, and Beto 60 s. Moving the clock 61 s makes
        // them 10851 and 121, so only Ana passes the limit.
        const qint64 t = ahora();
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A")}}, {s("perfil"), s("A")},
                            {s("llegadas"), QJsonArray{llegada(1, "Ana", t - 10790, true), llegada(2, "Beto", t - 60)}}});
        abrir();
        const QStringList antes = llegadasVistas();
        QCOMPARE(antes.size(), 2);
        QVERIFY(antes[0].startsWith(s("👋 ")) && antes[0].contains(s("Ana")) && antes[0].endsWith(s(" [bajar]")));
        QVERIFY(antes[1].contains(s("Beto")) && !antes[1].endsWith(s(" [bajar]")));
        prueba::captura(*m_v, s("selector-llegadas.png"));
        // No state arrives; the program clock alone takes Ana off.
        m_b->k.b.reloj.avanzar(61s);
        // The rows are read again on each retry, because the picker takes Ana's away some time
        // after the clock moves.
        QTRY_COMPARE(llegadasVistas().size(), 1);
        QVERIFY(llegadasVistas().constFirst().contains(s("Beto")));
    }

    // "Bajar sus karaokes" hands the customer's list to the model's fetch.
    void bajarSusKaraokes()
    {
        const qint64 t = ahora();
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{perfil("A", "Bar A")}}, {s("perfil"), s("A")},
                            {s("llegadas"), QJsonArray{llegada(1, "Ana", t - 5, true)}}});
        abrir();
        // Has to be listening before the click, or the notice it causes could be missed. The test
        // judges the fetch by that notice naming Ana, not by any downloaded file.
        NotasVistas notas(m_b->avisos());
        m_v->findChild<QPushButton*>(s("bajarKaraokes"))->click();
        QTRY_VERIFY(!notas.notas.isEmpty());
        QVERIFY(notas.notas.constFirst().contains(s("Ana")));
    }
};

// The test class is declared in a .cpp file and uses Q_OBJECT, so its generated .moc must be
// included at the end, after the class is complete.
QTEST_MAIN(TstSelectorVenue)
#include "tst_selectorvenue.moc"
