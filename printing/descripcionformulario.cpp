/*
 * Compiles line-based layout descriptions into form records and writes them as files. Each line
 * has its placeholders replaced, is split into tokens, passes its conditions and is then handed to
 * a reader that fills the next free slot of the record. The reader keeps the current font and the
 * slot counters from line to line, so the order of the lines matters. The folder generator repeats
 * this for each manifest entry with that entry's own values. The first error stops the work at
 * either level.
 */
#include "printing/descripcionformulario.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <memory>

namespace {

// Marks a token that was written in quotes from its first character (a literal text).
constexpr QChar Literal = QChar(1);

// Blank-separated tokens; double quotes group (and are dropped).
QStringList tokens(const QString &linea)
{
    QStringList out;
    QString actual;
    // Whether a token has begun is kept apart from its text, because "" is a valid empty token.
    bool comillas = false, hay = false;
    for (QChar c : linea) {
        if (c == QLatin1Char('"')) {
            // The mark is added just when the quote opens the token: "FACTURA A" is marked, while
            // nombre="Arial" is not and stays a key with its value.
            if (!hay)
                actual += Literal;
            comillas = !comillas;
            hay = true;
        } else if (c.isSpace() && !comillas) {
            if (hay)
                out << actual;
            actual.clear();
            hay = false;
        } else {
            actual += c;
            hay = true;
        }
    }
    // The last token has no blank after it. An unclosed quote also ends here, with the rest of the
    // line in its token.
    if (hay)
        out << actual;
    return out;
}

// The font that text and bar-code items take when they don't name their own; these values hold
// until a "fuente" line changes them.
struct Fuente
{
    QString nombre = QStringLiteral("Arial");
    int tam = 9;
    qint32 color = 0;
};

qint32 colorDeTexto(const QString &rrggbb, bool *ok)
{
    const uint v = rrggbb.toUInt(ok, 16);
    // Red and blue change places, since the record keeps blue in the high byte: FF8000 becomes
    // 0x0080FF.
    return qint32(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

// Applies one tokenised line at a time to a form record that it refers to but does not own. One
// reader must serve all the lines of a description, because a new one would start again at slot 0
// with the default font.
class LectorDescripcion
{
public:
    LectorDescripcion(TRFormularioFrm &f)
        : f(f)
    { }
    bool linea(const QStringList &t, QString &error);

private:
    TRFormularioFrm &f;
    Fuente fuente;
    // The next free slot of each array, and so also the number used; compared with the array's
    // capacity before each use.
    int campos = 0, figuras = 0, imagenes = 0, codBarras = 0;

    // The parts of the current line, filled by linea() and read by the helpers. They are cleared
    // at the start of each line so that nothing leaks into the next.
    QMap<QString, QString> claves;
    QStringList banderas;
    QString texto;

    // A missing key gives the default without an error. A bad number sets the error and returns 0,
    // so callers may read several keys in a row and leave the check to the end of linea().
    int enteroDeClave(const QString &clave, int defecto, QString &error) const
    {
        if (!claves.contains(clave))
            return defecto;
        bool ok = false;
        const int v = claves.value(clave).toInt(&ok);
        if (!ok)
            error = QStringLiteral("valor no numérico en %1").arg(clave);
        return v;
    }
    bool requeridos(const QStringList &nombres, QString &error) const
    {
        // Stops at the first missing key, so the message names one key even when several are
        // absent.
        for (const QString &n : nombres)
            if (!claves.contains(n)) {
                error = QStringLiteral("falta %1").arg(n);
                return false;
            }
        return true;
    }
    // Where the kind still has room; else the error names what there is too much of.
    static bool hayLugar(int usados, int maximo, const char *demasiados, QString &error)
    {
        if (usados < maximo)
            return true;
        error = QString::fromUtf8(demasiados);
        return false;
    }
    // The place and size of a field, figure or picture.
    template <typename T> void leerCaja(T &x, QString &error) const
    {
        x.Top = enteroDeClave(QStringLiteral("top"), 0, error);
        x.Left = enteroDeClave(QStringLiteral("left"), 0, error);
        x.Height = enteroDeClave(QStringLiteral("alto"), 0, error);
        x.Width = enteroDeClave(QStringLiteral("ancho"), 0, error);
    }
    // The "color" key over the colour the element had.
    void leerColor(qint32 &color, QString &error) const
    {
        if (!claves.contains(QStringLiteral("color")))
            return;
        bool ok = false;
        color = colorDeTexto(claves.value(QStringLiteral("color")), &ok);
        if (!ok)
            error = QStringLiteral("color inválido");
    }
    void leerCampo(TRCampoFrm &c, QString &error);
};

void LectorDescripcion::leerCampo(TRCampoFrm &c, QString &error)
{
    c.Texto = BytesFrm(texto);
    leerCaja(c, error);
    c.FontName = BytesFrm(claves.value(QStringLiteral("fuente"), fuente.nombre));
    c.FontSize = enteroDeClave(QStringLiteral("tam"), fuente.tam, error);
    // The current font's colour goes in first because leerColor leaves it alone when the line has
    // no "color" key.
    c.FontColor = fuente.color;
    leerColor(c.FontColor, error);
    // One bit per style, so they add up: "negrita subrayado" gives 1 + 4 = 5.
    c.FontStyle = (banderas.contains(QStringLiteral("negrita")) ? 1 : 0)
        | (banderas.contains(QStringLiteral("cursiva")) ? 2 : 0)
        | (banderas.contains(QStringLiteral("subrayado")) ? 4 : 0)
        | (banderas.contains(QStringLiteral("tachado")) ? 8 : 0);
}

// The token list must not be empty: its first token names the kind of item. On false the error
// holds the reason, and the record may already have been partly changed.
bool LectorDescripcion::linea(const QStringList &t, QString &error)
{
    claves.clear();
    banderas.clear();
    texto.clear();
    const QString tipo = t.first();
    for (qsizetype i = 1; i < t.size(); ++i) {
        const qsizetype igual = t[i].indexOf(QLatin1Char('='));
        // The literal mark is tested before the equals sign, so a quoted text such as "IVA=21"
        // stays a text. With several quoted texts or a repeated key, the last one wins.
        if (t[i].startsWith(Literal))
            texto = t[i].mid(1);
        else if (igual > 0)
            claves.insert(t[i].left(igual), t[i].mid(igual + 1));
        else
            banderas << t[i];
    }
    // A figure or an image: a whole box, and room for one more of its kind.
    const auto lugarParaCaja = [&](int usadas, int cantidad, const char *lleno) {
        return requeridos({ QStringLiteral("top"), QStringLiteral("left"), QStringLiteral("alto"),
                              QStringLiteral("ancho") },
                   error)
            && hayLugar(usadas, cantidad, lleno, error);
    };
    if (tipo == QLatin1String("pagina")) {
        // Keys left out take these defaults and not what an earlier "pagina" line set, so a second
        // such line replaces the whole page setup.
        f.PaperSize = quint8(enteroDeClave(QStringLiteral("papel"), 9, error));
        f.PageWidth = quint16(enteroDeClave(QStringLiteral("ancho"), 794, error));
        f.PageHeight = quint16(enteroDeClave(QStringLiteral("alto"), 1123, error));
        f.Orientation = claves.value(QStringLiteral("orientacion")) == QLatin1String("horizontal");
        f.RenglonesPorHoja = quint8(enteroDeClave(QStringLiteral("renglones"), 0, error));
        f.LargoDescripcion = quint8(enteroDeClave(QStringLiteral("descripcion"), 120, error));
        f.SinLimiteRenglones = quint8(enteroDeClave(QStringLiteral("sinlimite"), 0, error));
    } else if (tipo == QLatin1String("fuente")) {
        // Here a key left out keeps the current value, so a line can change the size alone and
        // leave the name and colour as they were.
        fuente.nombre = claves.value(QStringLiteral("nombre"), fuente.nombre);
        fuente.tam = enteroDeClave(QStringLiteral("tam"), fuente.tam, error);
        leerColor(fuente.color, error);
    } else if (tipo == QLatin1String("texto") || tipo == QLatin1String("codbarras")) {
        const bool cb = tipo == QLatin1String("codbarras");
        // Tested after trimming, so a text of blanks is refused like a missing one.
        if (texto.trimmed().isEmpty()) {
            error = QStringLiteral("falta el texto");
            return false;
        }
        if (!requeridos({ QStringLiteral("top"), QStringLiteral("left") }, error))
            return false;
        // The room is tested before the counter is used as an index below; without it an extra
        // item would write past the end of the array.
        if (!hayLugar(cb ? codBarras : campos, cb ? CantidadCodBarrasFrm : CantidadCamposFrm,
                "demasiadas entradas", error))
            return false;
        leerCampo(cb ? f.CodBarras[codBarras++] : f.Campos[campos++], error);
    } else if (tipo == QLatin1String("figura")) {
        if (!lugarParaCaja(figuras, CantidadFigurasFrm, "demasiadas figuras"))
            return false;
        // The counter moves before the name is made, so slot 0 without a text is called "Figura1".
        TRFiguraFrm &s = f.Figuras[figuras++];
        s.Nombre = BytesFrm(texto.isEmpty() ? QStringLiteral("Figura%1").arg(figuras) : texto);
        leerCaja(s, error);
        s.PenWidth = enteroDeClave(QStringLiteral("pluma"), 1, error);
        bool ok = true;
        s.FillColor
            = colorDeTexto(claves.value(QStringLiteral("relleno"), QStringLiteral("FFFFFF")), &ok);
        if (!ok)
            error = QStringLiteral("color inválido");
    } else if (tipo == QLatin1String("imagen")) {
        if (!lugarParaCaja(imagenes, CantidadImagenesFrm, "demasiadas imágenes"))
            return false;
        TRImagenFrm &m = f.Imagenes[imagenes++];
        m.Nombre = BytesFrm(texto.isEmpty() ? QStringLiteral("Imagen") : texto);
        leerCaja(m, error);
    } else {
        error = QStringLiteral("elemento desconocido \"%1\"").arg(tipo);
        return false;
    }
    // Catches the bad numbers and colours that the helpers noted without stopping.
    return error.isEmpty();
}

bool fallar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return false;
}

QString leerTexto(const QString &archivo, bool &ok)
{
    QFile f(archivo);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

bool LeerDescripcionFormulario(const QString &texto, const TValoresDescripcion &valores,
    TRFormularioFrm &formulario, QString *error)
{
    // The caller may pass a record used for another form, so it is emptied first; otherwise slots
    // this description doesn't fill would keep old items. The page values set next hold for a
    // description without a "pagina" line.
    formulario = TRFormularioFrm();
    formulario.Version = EtiquetaVersionFrm(TVersionFrm::V21);
    formulario.PaperSize = 9;
    formulario.PageWidth = 794;
    formulario.PageHeight = 1123;
    formulario.LargoDescripcion = 120;
    LectorDescripcion lector(formulario);
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        // Trimming also removes the carriage return of files with CR LF line ends.
        QString linea = lineas[n].trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        // Placeholders are replaced before the line is split, so a value with blanks stays whole
        // just where the placeholder stands inside quotes. Keys go in ascending order, and a value
        // that itself holds a later key's placeholder has that replaced too.
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
            linea.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        QStringList t = tokens(linea);
        // Conditions can be chained: "si A no B texto ..." is kept when A is "si" and B is not. A
        // key without a value reads as empty, so "no" holds for it.
        while (t.size() >= 2 && (t[0] == QLatin1String("si") || t[0] == QLatin1String("no"))) {
            const bool si = valores.value(t[1]) == QLatin1String("si");
            if (si != (t[0] == QLatin1String("si"))) {
                t.clear();
                break;
            }
            t.remove(0, 2);
        }
        if (t.isEmpty())
            continue;
        QString motivo;
        // The reported line number counts from 1 and includes blank lines and comments, so it
        // matches what an editor shows.
        if (!lector.linea(t, motivo))
            return fallar(error, QStringLiteral("línea %1: %2").arg(n + 1).arg(motivo));
    }
    return true;
}

bool GenerarFormularios(
    const QString &carpetaDescripciones, const QString &carpetaSalida, QString *error)
{
    const QDir entrada(carpetaDescripciones);
    bool ok = false;
    const QString manifiesto = leerTexto(entrada.filePath(QStringLiteral("formularios.txt")), ok);
    if (!ok)
        return fallar(
            error, QStringLiteral("Falta formularios.txt en %1").arg(carpetaDescripciones));
    if (!QDir().mkpath(carpetaSalida))
        return fallar(error, QStringLiteral("Imposible crear la carpeta %1").arg(carpetaSalida));
    const QDir salida(carpetaSalida);
    // One record serves every form, since LeerDescripcionFormulario empties it at the start of
    // each.
    auto formulario = std::make_unique<TRFormularioFrm>();
    for (const QString &l : manifiesto.split(QLatin1Char('\n'))) {
        const QStringList t = tokens(l.trimmed());
        if (t.isEmpty() || t.first().startsWith(QLatin1Char('#')))
            continue;
        if (t.size() < 2)
            return fallar(error, QStringLiteral("formularios.txt: línea incompleta \"%1\"").arg(l));
        TValoresDescripcion valores;
        for (qsizetype i = 2; i < t.size(); ++i) {
            QString valor = t[i];
            // A pair quoted as a whole, "CLAVE=dos palabras", carries the literal mark, which
            // would otherwise become part of the key.
            if (valor.startsWith(Literal))
                valor.remove(0, 1);
            const qsizetype igual = valor.indexOf(QLatin1Char('='));
            // Arguments without a key and an equals sign are passed over without an error.
            if (igual > 0)
                valores.insert(valor.left(igual), valor.mid(igual + 1));
        }
        const QString descripcion = leerTexto(entrada.filePath(t[1]), ok);
        if (!ok)
            return fallar(error, QStringLiteral("Falta la descripción %1").arg(t[1]));
        QString motivo;
        if (!LeerDescripcionFormulario(descripcion, valores, *formulario, &motivo))
            return fallar(error, QStringLiteral("%1 (%2): %3").arg(t[1], t[0], motivo));
        // QSaveFile puts the new file in place at commit, so a failed write leaves an existing
        // form as it was. Forms of earlier manifest lines stay written when a later one fails.
        QSaveFile frm(salida.filePath(t[0] + QStringLiteral(".frm")));
        if (!frm.open(QIODevice::WriteOnly)
            || frm.write(EscribirRegistroFrm(*formulario, TVersionFrm::V21)) < 0 || !frm.commit())
            return fallar(error, QStringLiteral("Imposible escribir %1.frm").arg(t[0]));
    }
    // Copied last, so it is reached just when every form of the manifest has been written.
    QFile ini(entrada.filePath(QStringLiteral("forms.ini")));
    QSaveFile copia(salida.filePath(QStringLiteral("forms.ini")));
    if (!ini.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly)
        || copia.write(ini.readAll()) < 0 || !copia.commit())
        return fallar(error, QStringLiteral("Imposible copiar forms.ini"));
    return true;
}
