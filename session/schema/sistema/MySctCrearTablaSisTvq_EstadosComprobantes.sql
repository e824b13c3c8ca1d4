-- Estados posibles de cada tipo de comprobante; se arma a partir de TiposComprobantes y Estados,
-- que se crean antes.
DROP TABLE IF EXISTS EstadosComprobantes;
CREATE TABLE EstadosComprobantes (
  Id_EstadoComprobante INT NOT NULL AUTO_INCREMENT,
  Tipo SMALLINT NOT NULL,
  Nombre VARCHAR(30),
  NombreAbreviado VARCHAR(5),
  Activo BOOL NOT NULL DEFAULT TRUE,
  Grupo VARCHAR(20) NOT NULL DEFAULT '',
  EstadoTipo TINYINT NOT NULL,
  EstadoNombre VARCHAR(15),
  EstadoActivo BOOL NOT NULL DEFAULT TRUE,
  PRIMARY KEY (Id_EstadoComprobante),
  KEY Inx2 (Tipo, EstadoTipo),
  KEY Inx3 (EstadoTipo)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Pedidos y presupuestos se facturan o remiten; remitos se facturan; el resto de las ventas y
-- compras se pagan; los demás comprobantes sólo están activos, anulados o eliminados.
-- "Todos" (99) se ofrece en todos los tipos; "Eliminado" no entra en los estados activos.
INSERT INTO EstadosComprobantes
  (Tipo, Nombre, NombreAbreviado, Activo, Grupo, EstadoTipo, EstadoNombre, EstadoActivo)
SELECT T.Tipo, T.Nombre, T.NombreAbreviado, T.Activo, T.Grupo, E.Id_Estado, E.Nombre,
       (E.Id_Estado <> 22)
FROM TiposComprobantes AS T
JOIN Estados AS E ON (CASE
    WHEN T.Tipo IN (6, 23) THEN E.Id_Estado IN (3, 7, 8, 14, 22, 99)
    WHEN T.Tipo IN (10, 22, 95, 401) THEN E.Id_Estado IN (3, 7, 8, 22, 99)
    WHEN T.Tipo IN (21, 25, 114) THEN E.Id_Estado IN (3, 7, 8, 22, 99)
    WHEN T.Grupo IN ('Ventas', 'Compras') THEN E.Id_Estado IN (1, 2, 3, 22, 99)
    ELSE E.Id_Estado IN (3, 20, 22, 99)
  END)
ORDER BY T.Tipo, E.Id_Estado;
