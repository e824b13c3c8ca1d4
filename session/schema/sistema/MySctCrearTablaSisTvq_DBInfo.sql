-- Versión del programa a la que pertenece la base; la fila vigente es la de mayor Id no eliminada.
DROP TABLE IF EXISTS DBInfo;
CREATE TABLE DBInfo (
  Id_DBInfo INT(20) NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Version VARCHAR(20),
  ModoUpdate BOOLEAN NOT NULL DEFAULT FALSE,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_DBInfo)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
