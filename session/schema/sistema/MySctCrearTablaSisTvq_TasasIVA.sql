-- Alícuotas de IVA de cada entidad; las carga el procedimiento InicTasasIVA.
DROP TABLE IF EXISTS TasasIVA;
CREATE TABLE TasasIVA (
  Id_TasaIVA TINYINT UNSIGNED,
  Id_Entidad BIGINT(20),
  Descripcion VARCHAR(30),
  PorcIVA DECIMAL(5,2) NOT NULL DEFAULT 0,
  Activo BOOL NOT NULL DEFAULT TRUE,
  KEY Inx1 (Id_Entidad, Id_TasaIVA),
  KEY Inx2 (Id_TasaIVA)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
