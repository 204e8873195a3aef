// The support actions of a member's account: the question before each, the three forms, the
// request and the note it ends in.
#include "admin/vistas/vistaadmdj.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "app/avisos.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "ui/hojaconidioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// A missing key, null or an object gives the empty text, so the forms and comparisons below need
// no check of their own.
QString textoCuentaDJ(const QJsonObject& o, const char* clave)
{
    return adm::tx(o.value(QLatin1String(clave)));
}

QLabel* titularHoja(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QStringLiteral("titularHoja"));
    l->setFont(letras::conPuntos(padre->font(), 17, QFont::Bold));
    // The member's name is theirs: shown as written.
    textoPlano::etiqueta(l);
    return l;
}

QLabel* lineaSecundariaHoja(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setForegroundRole(QPalette::PlaceholderText);
    l->setWordWrap(true);
    return l;
}

// The starting text goes in through the constructor, before recordar() connects, so filling the
// field does not count as typing.
QLineEdit* campoHoja(const char* nombre, const QString& valor, const QString& ejemplo, QWidget* padre)
{
    auto* c = new QLineEdit(valor, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setPlaceholderText(ejemplo);
    return c;
}

// Keeps what is typed in `campo` in `valor`, which outlives the sheet.
void recordar(QLineEdit* campo, const std::shared_ptr<QString>& valor)
{
    // The connection ends with the field, its context object. The form's builder holds its own
    // share of `valor`, so the text is there for the next sheet it makes.
    QObject::connect(campo, &QLineEdit::textChanged, campo, [valor](const QString& t) { *valor = t; });
}

} // namespace

// The first text found wins, whatever the status: "msg", then "error". A 200 with an "error" text
// shows that text, a 200 with neither shows "Listo.", and a 500 with no text at all shows the line
// with its number.
QString VistaAdmDJ::nota(const Cuenta::Resultado& r)
{
    const QString msg = adm::tx(r.respuesta.value(QLatin1String("msg")));
    if (!msg.isEmpty())
        return msg;
    const QString error = adm::tx(r.respuesta.value(QLatin1String("error")));
    if (!error.isEmpty())
        return error;
    if (r.estado >= 200 && r.estado < 300)
        return QStringLiteral("Listo.");
    // Neither text and no success: say what failed, never that it was done.
    const QString freno = adm::tx(r.respuesta.value(QLatin1String("message")));
    if (!freno.isEmpty())
        return freno;
    if (r.estado == 0)
        return L("Sin conexión con el servicio.");
    return L("No se pudo hacer (error %lld).", qint64(r.estado));
}

QUrl VistaAdmDJ::direccionChat(const QString& tel)
{
    QString digitos;
    for (const QChar c : tel) {
        if (c.isDigit())
            digitos += c;
    }
    const QString base = informacion::direccion(kClaveChat, QString());
    if (digitos.isEmpty() || !base.startsWith(QLatin1String("https://")))
        return {};
    const QUrl url(base + QStringLiteral("/") + (digitos.size() == 10 ? QStringLiteral("1") : QString()) + digitos);
    return url.isValid() && url.scheme() == QLatin1String("https") ? url : QUrl();
}

namespace {

// The fields of an action: "id", "accion", then the extra ones, an extra replacing a field of the
// same name; the "_2" marker is taken out and tells the second route.
Campos camposAccionDJ(qint64 id, const QString& nombre, const Campos& extra, bool& segunda)
{
    // With id 42, "regalar" and the extras dias=7 and _2=1, the result is id=42, accion=regalar,
    // dias=7, and `segunda` is true. A name repeated among the extras keeps its first place and
    // its last value.
    Campos campos{{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("accion"), nombre}};
    segunda = false;
    for (const auto& [clave, valor] : extra) {
        if (clave == QLatin1String("_2")) {
            segunda = true;
            continue;
        }
        // `clave` is copied into the capture because a structured binding cannot be captured
        // directly before C++20.
        auto igual = std::find_if(campos.begin(), campos.end(), [&, clave = clave](const auto& c) { return c.first == clave; });
        if (igual != campos.end())
            igual->second = valor;
        else
            campos.append({clave, valor});
    }
    return campos;
}

// Both fields travel even when only one was changed.
Campos extraEditarDJ(const QString& email, const QString& tel)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("tel"), tel}, {QStringLiteral("_2"), QStringLiteral("1")}};
}

Campos extraAsientosDJ(const QString& n)
{
    return {{QStringLiteral("n"), n}, {QStringLiteral("_2"), QStringLiteral("1")}};
}

} // namespace

// Sends one action, shows its note and reloads the account, after a refusal too. The parameters
// are taken by value because the button's handler that passes them may be gone while the coroutine
// waits.
QCoro::Task<> VistaAdmDJ::accion(QString nombre, Campos extra)
{
    QPointer<VistaAdmDJ> yo(this);
    // The member is fixed here: m_id may change during the wait, and the comparison with this copy
    // tells whether the page moved on.
    const qint64 id = m_id;
    bool segunda = false;
    Campos campos = camposAccionDJ(id, nombre, extra, segunda);
    Admin& a = adm();
    // Taken before the wait because the note is set before `yo` is tested: the staff member hears
    // the outcome even when the page has closed, so that step must not go through `this`.
    Avisos& avisos = m_avisos;
    const Cuenta::Resultado r
        = co_await a.pedir(segunda ? QStringLiteral("dj/accion2") : QStringLiteral("dj/accion"), std::move(campos));
    avisos.setNota(nota(r));
    // A page that moved to another member meanwhile is already loading that one.
    if (!yo || id != m_id)
        co_return;
    co_await cargar();
}

// Saves the edit form in up to two requests, one after the other, each only if its part changed;
// an untouched form sends nothing. Contact data is compared as exact text with the account held
// now, not with what the form first showed.
QCoro::Task<> VistaAdmDJ::guardar(QString email, QString tel, QString asientos)
{
    QPointer<VistaAdmDJ> yo(this);
    const qint64 id = m_id;
    if (email != textoCuentaDJ(m_f, "email") || tel != textoCuentaDJ(m_f, "tel")) {
        // accion() returns only after its own reload, so the stored seats below are read from m_f
        // after it.
        co_await accion(QStringLiteral("editar"), extraEditarDJ(email, tel));
        // The seats typed for one member never go to the next one the page shows.
        if (!yo || id != m_id)
            co_return;
    }
    // Compared as numbers (anything else counts as 0), sent as typed: the service judges it.
    const qint64 nuevo = adm::entero(asientos).value_or(0);
    // With 2 stored, "2" sends nothing, while an emptied field counts as 0, differs and is sent as
    // empty text. With 0 or nothing stored, an empty field sends nothing.
    const qint64 guardado = adm::entero(m_f.value(QStringLiteral("asientos_extra"))).value_or(0);
    if (nuevo != guardado)
        co_await accion(QStringLiteral("asientos"), extraAsientosDJ(asientos));
}

// Both openers below call this first, so a new question or form takes the place of the one on
// screen.
void VistaAdmDJ::cerrarPreguntas()
{
    if (m_confirmacion)
        m_confirmacion->close();
    if (m_hoja)
        m_hoja->close();
}

void VistaAdmDJ::preguntar(const QString& titulo, const QString& accionPedida, const Campos& extra)
{
    // An account that never loaded is no ground to act on.
    if (!m_cargada)
        return;
    cerrarPreguntas();
    // The builder may run again while the question is open, when the language changes. It
    // therefore captures copies and calls L() inside, and the last callback points m_confirmacion
    // at the newest box. The static cast there holds because this builder returns nothing but a
    // QMessageBox.
    HojaConIdioma::abrir(
        this,
        [this, titulo, accionPedida, extra](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("confirmarAdmDJ"));
            caja->setWindowTitle(titulo);
            // The question carries the member's name or e-mail.
            textoPlano::caja(caja, titulo, QString());
            QPushButton* si = caja->addButton(L("Sí"), QMessageBox::AcceptRole);
            si->setObjectName(QStringLiteral("si"));
            QPushButton* no = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            no->setObjectName(QStringLiteral("cancelar"));
            // Escape and closing the box count as "Cancelar", so cerrarPreguntas() can close it
            // without sending the action.
            caja->setEscapeButton(no);
            connect(si, &QPushButton::clicked, this, [this, accionPedida, extra] { accion(accionPedida, extra); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmacion = static_cast<QMessageBox*>(hoja); });
}

// `fabrica` may be called more than once, so whatever must survive a rebuild has to be held by the
// builder itself, as the shared strings of the three forms are, and not by the widgets it creates.
void VistaAdmDJ::abrirHoja(std::function<QDialog*(QWidget*)> fabrica)
{
    cerrarPreguntas();
    // Made again in a new language while open; each form keeps what was typed in it.
    HojaConIdioma::abrir(this, std::move(fabrica), this, [this](QDialog* hoja) { m_hoja = hoja; });
}

// An `ancho` of 0 leaves the width to the contents, as the message form does.
QDialog* VistaAdmDJ::nuevaHoja(QWidget* padre, const QString& nombre, int ancho, int espacio)
{
    auto* hoja = new QDialog(padre);
    hoja->setObjectName(nombre);
    if (ancho > 0)
        hoja->setFixedWidth(ancho);
    // The forms and botonesHoja() cast hoja->layout() back to QVBoxLayout without a check, so the
    // layout must stay of this kind.
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(20, 20, 20, 20);
    columna->setSpacing(espacio);
    return hoja;
}

namespace {

// The last row of a form: room, "Cancelar", and the main button, which closes the form first.
QPushButton* botonesHoja(QDialog* hoja, const QString& principal, const char* nombre)
{
    auto* fila = new QHBoxLayout();
    fila->addStretch(1);
    auto* cancelar = new QPushButton(L("Cancelar"), hoja);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    QObject::connect(cancelar, &QPushButton::clicked, hoja, &QDialog::reject);
    fila->addWidget(cancelar);
    auto* boton = new QPushButton(principal, hoja);
    boton->setObjectName(QString::fromLatin1(nombre));
    colores::destacar(*boton, colores::pool());
    // Enter in a one-line field presses this button.
    boton->setDefault(true);
    fila->addWidget(boton);
    // The stretch pushes the buttons to the bottom, so this has to be called after the rest of the
    // form is in place.
    qobject_cast<QVBoxLayout*>(hoja->layout())->addStretch(1);
    qobject_cast<QVBoxLayout*>(hoja->layout())->addLayout(fila);
    return boton;
}

} // namespace

void VistaAdmDJ::abrirRegalar()
{
    if (!m_cargada)
        return;
    // Made outside the builder: 7 is the value on opening only, and a rebuilt sheet starts from
    // what was typed last.
    auto dias = std::make_shared<QString>(QStringLiteral("7"));
    abrirHoja([this, dias](QWidget* padre) -> QDialog* {
        QDialog* hoja = nuevaHoja(padre, QStringLiteral("hojaRegalar"), 420, 10);
        auto* c = qobject_cast<QVBoxLayout*>(hoja->layout());
        c->addWidget(titularHoja(QStringLiteral("Regalar el ") + kNivelCompleto + QStringLiteral(" a ")
                                     + textoCuentaDJ(m_f, "nombre"),
                                 hoja));
        c->addWidget(
            lineaSecundariaHoja(L("Acceso completo gratis por estos días. Al vencer vuelve solo a su cuenta gratis."), hoja));
        auto* fila = new QHBoxLayout();
        fila->addWidget(new QLabel(L("Días:"), hoja));
        QLineEdit* campo = campoHoja("dias", *dias, QStringLiteral("7"), hoja);
        campo->setFixedWidth(70);
        recordar(campo, dias);
        fila->addWidget(campo);
        fila->addStretch(1);
        c->addLayout(fila);
        QPushButton* regalar = botonesHoja(hoja, L("Regalar"), "regalar");
        connect(regalar, &QPushButton::clicked, this, [this, hoja, campo] {
            // Read before accept(), since the field may not outlive the closed sheet. The days go
            // as typed, with no check here, and "_2" sends them to dj/accion2.
            const QString n = campo->text();
            hoja->accept();
            accion(QStringLiteral("regalar"), {{QStringLiteral("dias"), n}, {QStringLiteral("_2"), QStringLiteral("1")}});
        });
        return hoja;
    });
}

void VistaAdmDJ::abrirEditar()
{
    if (!m_cargada)
        return;
    // Copied from the account once, on opening: a reload of m_f while the form is open does not
    // overwrite what is being typed. The title reads m_f again each time the sheet is made.
    auto correo = std::make_shared<QString>(textoCuentaDJ(m_f, "email"));
    auto telefono = std::make_shared<QString>(textoCuentaDJ(m_f, "tel"));
    auto extra = std::make_shared<QString>(textoCuentaDJ(m_f, "asientos_extra"));
    abrirHoja([this, correo, telefono, extra](QWidget* padre) -> QDialog* {
        QDialog* hoja = nuevaHoja(padre, QStringLiteral("hojaEditar"), 440, 8);
        auto* c = qobject_cast<QVBoxLayout*>(hoja->layout());
        c->addWidget(titularHoja(QStringLiteral("Cuenta de ") + textoCuentaDJ(m_f, "nombre"), hoja));
        c->addWidget(lineaSecundariaHoja(L("Correo"), hoja));
        QLineEdit* email = campoHoja("correo", *correo, QString(), hoja);
        recordar(email, correo);
        c->addWidget(email);
        c->addWidget(lineaSecundariaHoja(L("Teléfono"), hoja));
        QLineEdit* tel = campoHoja("telefono", *telefono, QString(), hoja);
        recordar(tel, telefono);
        c->addWidget(tel);
        c->addWidget(lineaSecundariaHoja(L("Computadoras extra (además de la suya)"), hoja));
        QLineEdit* asientos = campoHoja("asientos", *extra, QStringLiteral("0"), hoja);
        asientos->setFixedWidth(70);
        recordar(asientos, extra);
        c->addWidget(asientos);
        QPushButton* guardarB = botonesHoja(hoja, L("Guardar"), "guardar");
        // All three texts are taken before the sheet closes; guardar() then decides which of them
        // need a request.
        connect(guardarB, &QPushButton::clicked, this, [this, hoja, email, tel, asientos] {
            const QString e = email->text();
            const QString t = tel->text();
            const QString a = asientos->text();
            hoja->accept();
            guardar(e, t, a);
        });
        return hoja;
    });
}

void VistaAdmDJ::abrirEscribir()
{
    if (!m_cargada)
        return;
    auto escrito = std::make_shared<QString>();
    abrirHoja([this, escrito](QWidget* padre) -> QDialog* {
        QDialog* hoja = nuevaHoja(padre, QStringLiteral("hojaEscribir"), 0, 10);
        auto* c = qobject_cast<QVBoxLayout*>(hoja->layout());
        c->addWidget(titularHoja(QStringLiteral("Mensaje a ") + textoCuentaDJ(m_f, "nombre"), hoja));
        c->addWidget(lineaSecundariaHoja(L("Le sale dentro de su programa."), hoja));
        auto* texto = new QPlainTextEdit(hoja);
        texto->setObjectName(QStringLiteral("texto"));
        texto->setFixedSize(420, 130);
        // Puts back the text kept from the sheet before a language change; on first opening it is
        // empty.
        texto->setPlainText(*escrito);
        c->addWidget(texto);
        QPushButton* enviar = botonesHoja(hoja, L("Enviar"), "enviar");
        // Two characters at least, not counting the spaces around them.
        const auto medir = [enviar, texto, escrito] {
            *escrito = texto->toPlainText();
            // " a " trims to one character and keeps the button off; "ok" turns it on.
            enviar->setEnabled(escrito->trimmed().size() >= 2);
        };
        // Run once by hand because textChanged is not connected yet: a new form starts with the
        // button off, and a rebuilt one has it on if the kept text is long enough.
        medir();
        connect(texto, &QPlainTextEdit::textChanged, hoja, medir);
        connect(enviar, &QPushButton::clicked, this, [this, hoja, texto] {
            const QString t = texto->toPlainText();
            hoja->accept();
            // The text goes untrimmed, and without "_2" it takes the first route, dj/accion.
            accion(QStringLiteral("mensaje"), {{QStringLiteral("texto"), t}});
        });
        return hoja;
    });
}
