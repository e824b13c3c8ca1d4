-- Perfiles de usuario: un número menor es un perfil más alto.
DROP TABLE IF EXISTS Perfiles;
CREATE TABLE Perfiles (
    Id_Perfil TINYINT NOT NULL,
    Descripcion VARCHAR(100) NULL DEFAULT NULL,
    Comentario TINYBLOB NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
    UNIQUE KEY UK_Id_Perfil (Id_Perfil)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Perfiles (Id_Perfil, Descripcion, Comentario) VALUES
(1, 'Administrador', 'Acceso Completo, Gentión de usuarios'),
(20, 'Operador Clase A', NULL),
(30, 'Operador Clase B', NULL),
(40, 'Operador Clase C', NULL),
(50, 'Vendedor', NULL),
(60, 'Cobrador', NULL),
(70, 'Invitado', NULL);
