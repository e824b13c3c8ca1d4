-- Copias de los archivos de formularios de impresión guardadas en la base.
DROP TABLE IF EXISTS _BackupFrms;
CREATE TABLE _BackupFrms (
  Id_BackupFrm INT(11) NOT NULL AUTO_INCREMENT,
  Id_Entidad BIGINT(20),
  FechaHoraAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  FileName VARCHAR(80),
  FileBin BLOB(80000),
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_BackupFrm),
  KEY Inx2 (Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
