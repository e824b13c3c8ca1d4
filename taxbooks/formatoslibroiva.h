#pragma once
// VAT-book formats: the field catalogue the columns choose from, and the rows of
// `LibroIvaFormatos` read and written as one record.

#include <QString>
#include <array>
#include <span>

// One entry of the field catalogue: what the editor offers and the defaults it sets.
struct TCampoLIVA
{
    const char *CampoPantalla; // UTF-8
    const char *NomCampo; // the column of the book's data set
    int Largo;
    bool Negrita;
    int Tipo; // 0 text, 1 amount, 3 date
    bool Totaliza;
    bool Ofrecido; // false: names no column of the data set, kept only for stored formats
};

// The 87 entries in their fixed order.
std::span<const TCampoLIVA> CamposLIVA();
// The entry of a data-set column; null when no entry names it.
const TCampoLIVA *BuscarCampoLIVA(const QString &nomCampo);
// The column names that the data set really has (entries 71, 72 and 87 name none).
bool CampoLIVAExiste(const QString &nomCampo);

inline constexpr int kColumnasLIVA = 32;

struct TColumnaLIVA
{
    QString Titulo;
    QString Campo; // empty: column unused
    int Ancho = 0;
    bool Negrita = false;
    bool EsImporte = false;
    bool Totaliza = false;

    bool Usada() const { return !Campo.isEmpty(); }
};

struct TFormatoLibroIVA
{
    qint64 Id = 0; // 0: not stored yet
    QString NombreFormato;
    QString Titulo;
    bool Apaisado = false;
    bool AnteponerLetraCompANro = false;
    std::array<TColumnaLIVA, kColumnasLIVA> Col; // Col[0] is column 1
};

// The format of that id; false when no row has it.
bool CargarFormatoLibroIVA(qint64 id, TFormatoLibroIVA &f);

enum class TGrabacionFormato { Grabado, NombreRepetido, Error };
// Inserts a new format (Id 0, which then receives its id) or updates the stored one. A name
// already taken, in any letter case, is refused by the table's unique key as well, so two
// workstations saving the same new name store one.
TGrabacionFormato GrabarFormatoLibroIVA(TFormatoLibroIVA &f);
// Physically deletes the format; false on a server error.
bool BorrarFormatoLibroIVA(qint64 id);
// Whether another format already has that name, compared in upper case.
bool ExisteNombreFormatoLibroIVA(const QString &nombre);

// The script that builds the connection's `Tmp_LIVAFormatos`: a blank first row, then the
// catalogue in order.
QString ScriptTmpLIVAFormatos();
