// Fuzz entry: the property lists of the plugin bundles ("Info.plist") and package receipts. The
// XML form is read with its bounds kept; the binary form, and anything else, gives nothing. A
// dictionary of texts read from one writes back to a list that reads the same. libFuzzer with
// clang; the suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "recorrido.h"

#include "install/listapropiedades.h"

namespace {

// Texts the XML form carries as they are: whole UTF-16 of characters XML 1.0 allows, without the
// carriage return it folds. A document's own encoding (UTF-7, say) can give any other.
bool textoLlano(const QString& t)
{
    if (!t.isValidUtf16())
        return false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    const std::optional<QVariantMap> lista = listaPropiedades::leer(bytes);
    if (!lista)
        return 0;
    fuzz::exigir(!bytes.startsWith("bplist"));
    QVariantMap textos;
    for (auto it = lista->cbegin(); it != lista->cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString && textoLlano(it.value().toString()) && textoLlano(it.key()))
            textos.insert(it.key(), it.value());
    }
    fuzz::exigir(listaPropiedades::leer(listaPropiedades::escribir(textos)) == textos);
    return 0;
}
