-- Próximo número de cada tipo de comprobante por punto de venta.
DROP TABLE IF EXISTS NumeradoresComprobantes;
CREATE TABLE NumeradoresComprobantes (
  Id_NumComp BIGINT NOT NULL AUTO_INCREMENT,
  Id_PtoVta SMALLINT NOT NULL,
  Tipo SMALLINT,
  Nombre VARCHAR(30),
  NombreAbreviado VARCHAR(5),
  Activo TINYINT(1),
  Grupo VARCHAR(20),
  ProximoNro BIGINT NOT NULL DEFAULT 1,
  Copias TINYINT DEFAULT 0,
  Nota TINYBLOB,
  CAI VARCHAR(60),
  CAIFechaVto DATE,
  CAICompHasta INT,
  PRIMARY KEY (Id_NumComp),
  KEY Inx2 (Id_PtoVta, Tipo)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
