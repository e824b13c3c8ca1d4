#pragma once
// The messages of a bad record in an import file: which record, and why, in the user's words.

#include "foundation/registrofijo.h"
#include "platform/db/databaseerror.h"

#include <QByteArray>
#include <QString>
#include <vector>

// "El registro 3 (código A1) " + motivo; without a code, only its number.
QString RegistroImportado(int numero, const QString &codigo, const QString &motivo);
// Why the server refused to store a record: the kind of value it did not take (a text too long,
// a number out of range, a date or value that is not one, a repeated key...). A data-layer
// error without a server number is already the user's text and comes back as it is.
QString MotivoRegistroRechazado(const platform::DatabaseError &error);
// "tiene un importe o un número fuera de rango."
QString MotivoImporteFueraDeRango();

// "<error>\n<motivo>" as an error message.
void AvisarArchivoImportado(const QString &error, const QString &motivo);

// The records of an import file of fixed-size records, decoded in order. False with the reason
// (naming the record) when the file ends in an incomplete record or a record holds an amount
// that is not a number or out of range; nothing is kept from such a file.
template <typename R>
bool LeerRegistrosImportados(const QByteArray &datos, int tamanio,
    R (*decodificar)(const QByteArray &, TImportesArchivo *), std::vector<R> &registros,
    QString &motivo)
{
    registros.clear();
    const int n = int(datos.size() / tamanio);
    if (const qsizetype resto = datos.size() % tamanio; resto != 0) {
        motivo = RegistroImportado(
            n + 1, {}, QStringLiteral("está incompleto (%1 de %2 bytes).").arg(resto).arg(tamanio));
        return false;
    }
    registros.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        TImportesArchivo importes = TImportesArchivo::Validos;
        registros.push_back(decodificar(datos.mid(qsizetype(i) * tamanio, tamanio), &importes));
        if (importes != TImportesArchivo::Validos) {
            motivo = RegistroImportado(i + 1, registros.back().Codigo,
                importes == TImportesArchivo::NoEsNumero
                    ? QStringLiteral("tiene un importe que no es un número.")
                    : MotivoImporteFueraDeRango());
            registros.clear();
            return false;
        }
    }
    return true;
}

// The whole of an import file. False after telling the user: "<error>\n" and why the file could not
// be read.
bool LeerArchivoImportado(const QString &archivo, const QString &error, QByteArray &datos);

// The records of an import file read whole. False after telling the user why nothing is read:
// the file cannot be read, a record is bad, or there is none ("<error>\n<sinRegistros>").
template <typename R>
bool LeerRegistrosArchivo(const QString &archivo, const QString &error, const QString &sinRegistros,
    int tamanio, R (*decodificar)(const QByteArray &, TImportesArchivo *),
    std::vector<R> &registros)
{
    QByteArray datos;
    if (!LeerArchivoImportado(archivo, error, datos))
        return false;
    QString motivo;
    if (!LeerRegistrosImportados(datos, tamanio, decodificar, registros, motivo)) {
        AvisarArchivoImportado(error, motivo);
        return false;
    }
    if (registros.empty()) {
        AvisarArchivoImportado(error, sinRegistros);
        return false;
    }
    return true;
}

// The menu commands of an export file: ask the user for the file (a save dialog with the "zpx"
// extension, an open dialog) and, unless cancelled, export to it or import from it.
void ExportarAArchivoElegido(const QString &titulo, const QString &filtro, const QString &nombre,
    bool (*exportar)(const QString &));
void ImportarDeArchivoElegido(const QString &titulo, const QString &filtro, const QString &nombre,
    bool (*importar)(const QString &));
