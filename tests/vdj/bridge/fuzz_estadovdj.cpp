// libFuzzer entry: every decoder the bridge runs on bytes from outside (the state and meter replies,
// the command answer, the discovery file). Built only with clang; see CMakeLists.txt.
#include "vdj/bridge/estadovdj.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    if (const auto e = EstadoVDJ::fromJson(bytes)) {
        const EstadoVDJ s = e->sinVivo();
        if (!(s.sinVivo() == s))
            std::abort();
        for (const DeckVDJ& d : e->decks) {
            if (d.letra().isEmpty())
                std::abort();
            (void)d.nombre();
            (void)d.vacio();
        }
        (void)e->alcanza(QStringLiteral("1.3.0"));
    }
    (void)RespuestaVDJ::leer(QJsonDocument::fromJson(bytes).object());
    if (const auto d = DescubrimientoVDJ::leer(bytes)) {
        if (d->puerto < 1 || d->puerto > 65535 || d->token.isEmpty())
            std::abort();
    }
    (void)leerVu(bytes);
    (void)versionAlcanza(QString::fromUtf8(bytes), QStringLiteral("1.3.0"));
    return 0;
}
