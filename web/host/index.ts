// The typed client of the desktop host: every host command and host event goes through here.
export {
  desktopHost, errorText, HOST_EVENTS, inDesktopHost, onHostEvent, titlebar,
  type HostClient, type TitlebarController, type TitlebarNavigation, type WindowAction,
} from './client';
