#pragma once
// Text helpers shared by the whole program: cleaning and formatting, the SQL literals pasted into
// query texts, CUIT/CBU checks, voucher numbers and bar code, SELECT clauses, file names and the
// scrambling of stored secrets. Positions are 1-based as everywhere else in the system.

#include "platform/db/databaseerror.h"

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Kind of a print variable of the voucher layouts.
enum TTipoDato { tdTexto, tdImporte, tdNota, tdFecha, tdHora, tdCodBarras };

// Raised for a bad argument that the caller's handler shows to the user (message in Spanish).
class EKzError : public std::runtime_error
{
public:
    explicit EKzError(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
        platform::noteErrorRaised(); // a unit of work open on this thread will not commit
    }
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// A text or date that cannot be read as such (a number token that is not a number, 31 February).
class EConvertError : public EKzError
{
public:
    using EKzError::EKzError;
};

// ---- SQL literals -------------------------------------------------------------------------

QString TextoSQL(const QString &texto);
QString TextoSQLDef(const QString &texto, const QString &defecto);
QString NormalizarTextoSQL(const QString &texto);
QString EnteroSQL(qint32 valor);
QString Entero64SQL(qint64 valor);
QString RealSQL(int decimales, double valor);

// ---- Cleaning and tests -------------------------------------------------------------------

QString QuitarEspacios(const QString &texto);
QString QuitarEspaciosIzq(const QString &texto);
QString QuitarEspaciosDer(const QString &texto);
QString QuitarCaracter(QChar caracter, const QString &texto);
QString QuitarCaracteresIniciales(QChar caracter, const QString &texto);
int ContarCaracter(QChar caracter, const QString &texto);
QString MayusculasConAcentos(const QString &texto);
QChar MayusculaCaracter(QChar caracter);
QString PrimeraLetraMayuscula(const QString &texto);
QString ReplicarCaracter(QChar caracter, int cantidad);
QString ReemplazarTodo(const QString &texto, const QString &buscado, const QString &reemplazo);
QString ReemplazarTodoSinMayus(
    const QString &texto, const QString &buscado, const QString &reemplazo);
QString ReemplazarUltimoCaracter(const QString &texto, QChar caracter);
QString QuitarUltimoCaracter(const QString &texto);
QString ReemplazarEnPosicion(const QString &texto, const QString &nuevo, int posicion);
bool CoincidePatron(const QString &texto, const QString &patron);
bool ContieneTexto(const QString &texto, const QString &buscado);
bool EsTextoVacio(const QString &texto);
QString SoloNumeros(const QString &texto);
QString QuitarDigitos(const QString &texto);
QString SoloNumerosDecimales(const QString &texto);
QString SoloLetras(const QString &texto);
QString LimpiarTextoAlfanumerico(const QString &texto);
QString QuitarAcentos(const QString &texto);
bool EsNumeroEntero(const QString &texto);
bool EsNumeroDecimal(const QString &texto);
qint64 ExtraerEntero64(const QString &texto);
QString BoolATexto(bool valor);
QString IIfStr(bool condicion, const QString &texto1, const QString &texto2);

// ---- Padding, cutting and layout ----------------------------------------------------------

QString RellenarIzquierda(const QString &texto, int longitud, QChar relleno = QLatin1Char(' '));
QString RellenarDerecha(const QString &texto, int longitud, QChar relleno = QLatin1Char(' '));
QString CentrarTexto(const QString &texto, int ancho);
QString CortarEnPalabra(const QString &texto, int n);
QString AjustarTextoEnLineas(int columna, const QString &texto);
QString ExtraerToken(const QString &separador, QString &texto);
QString ArmarDomicilioCompleto(const QString &domicilio, const QString &localidad,
    const QString &provincia, const QString &pais, const QString &codigoPostal);
QString TamanioArchivoTexto(qint64 bytes);
int AnchoTexto(const QFont &fuente, const QString &texto);
int AnchoCaracteres(const QFont &fuente, int cantidad);
int AltoTexto(const QFont &fuente);

// ---- Voucher numbers, tax and bank identifiers --------------------------------------------

QString PtoVtaATexto(int ptoVta);
QString NroComprobanteATexto(qint64 numero);
QString RellenarNroComprobante(const QString &numero);
QString FormatearNroComprobante(int ptoVta, qint64 numero);
QString FormatearNroComprobanteTxt(const QString &ptoVta, const QString &numero);
QString FormatearCUIT(const QString &cuit);
// With preguntar set, an invalid number is put to the user through the confirmation hook below.
bool ValidarCUIT(const QString &cuit, bool preguntar = false);
// Asks the user a yes/no question (OK/Cancel); the message routines wire it at start-up.
// Without a hook the answer is "Cancel". Returns the one it replaces.
std::function<bool(const QString &)> FijarConfirmacionCUIT(
    std::function<bool(const QString &pregunta)> confirmar);
QChar DigitoVerificadorCBU(const QString &texto, int primera, int ultima);
bool ValidarCBU(const QString &cbu);
// Due date as a QDate (an invalid date gives an empty bar code).
QString CodigoBarrasFE(const QString &cuit, int tipoComprobante, int ptoVta, const QString &cae,
    const QDate &vencimientoCae);

// ---- SELECT clauses of a multi-line query text --------------------------------------------

// The lines of a text, whatever line break it uses; a final line break opens no empty line.
QStringList PartirLineas(const QString &texto);
QString ObtenerClausulaSelect(const QStringList &lineas);
QString ObtenerClausulaFrom(const QStringList &lineas);
QString ObtenerClausulaWhere(const QStringList &lineas);
QString ObtenerClausulaGroup(const QStringList &lineas);
QString ObtenerClausulaOrder(const QStringList &lineas);
QString ObtenerClausulaLimit(const QStringList &lineas);
QString ObtenerClausulaHaving(const QStringList &lineas);

// ---- Files, folders and database names ----------------------------------------------------

QString AgregarBarraFinal(const QString &carpeta);
QString CambiarRutaArchivo(const QString &archivo, const QString &carpeta);
QString QuitarRutaArchivo(const QString &archivo);
QString CambiarExtension(const QString &archivo, const QString &extension);
QString DirectorioAplicacion();
QString NombreArchivoTemporal(const QString &base, const QString &extension);
// Throws EKzError("Nombre de archivo vacio") when nothing is left.
QString LimpiarNombreArchivo(const QString &archivo);
QString QuitarPrefijoDB(const QString &nombreDB);
QString GetPrefijoDB(const QString &nombreDB);
// The installation's prefix: system code + DefaultDB of the ini file + "_", lower case.
QString ArmaPrefijoDB(const QString &codigoSistema, const QString &defaultDB);
// Same, with both parts read through the hook that the settings object registers.
QString ArmaPrefijoDB();
struct TFuentePrefijoDB
{
    std::function<QString()> CodigoSistema;
    std::function<QString()> DefaultDB;
};
// Returns the sources set before.
TFuentePrefijoDB FijarFuentePrefijoDB(
    std::function<QString()> codigoSistema, std::function<QString()> defaultDB);
QString ArmarUsuarioMySQL(const QString &nombreDB);

// ---- Scrambled stored texts ---------------------------------------------------------------

// Reversible scrambling of stored secrets; "EncrypException" on any failure, "" stays "".
QString EncriptarTexto(const QString &texto);
QString DesencriptarTexto(const QString &texto);
// Symmetric scramble of the older store: applying it twice with the same seed gives the text back.
QString EncriptarXOR(const QString &texto, quint8 semilla);
// Key of EncriptarTexto/DesencriptarTexto; a setting whose default is the system's own key.
void SetClaveEncriptacion(const QString &clave);
QString ClaveEncriptacion();
QString ClaveEncriptacionDefecto();
